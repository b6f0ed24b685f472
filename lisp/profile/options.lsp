; Options and accessories: the rules that filter and price what a luminaire
; may carry, each test a lambda chosen afresh for every option, helpers that
; read the price globals called option by option, and lists made at every
; pass of a loop and dropped when the next pass collects.
(setq LINEA "ZO50" FINITURA "084" MONTAGGIO "SOSP" markup 12 base-price 40)
(setq OPTIONS
  (list (list 18 "DALI" "ALIM") (list 55 "EMERG" "ALIM") (list 9 "KS1500" "SOSP") (list 14 "KS3000" "SOSP")
        (list 6 "ST1" "STAFFA") (list 4 "TC" "TESTATE") (list 22 "DIFF-OPAL" "OTTICA") (list 31 "DIFF-MPR" "OTTICA")))
(defun option-kind (option) (nth 2 option))
(defun option-price (option) (+ base-price (* markup (car option)) (strlen (cadr option))))
(defun option-label (option k) (list k (strcat (cadr option) "/" (itoa (car option)))))
(setq allowed nil total 0 labels nil)
(repeat 150
  (setq allowed nil k 0)
  (foreach option OPTIONS
    (if (= MONTAGGIO "SOSP")
      (setq fits (lambda (o) (/= (option-kind o) "STAFFA")))
      (setq fits (lambda (o) (/= (option-kind o) "SOSP"))))
    (if (car (mapcar fits (list option))) (setq allowed (cons option allowed)))
    (setq labels (option-label option k) k (1+ k))
    (gc))
  (setq total (+ total (apply '+ (mapcar 'option-price allowed))))
  (setq MONTAGGIO (if (= MONTAGGIO "SOSP") "PARETE" "SOSP")))
; Every option priced for each finish, the dearest kept; the pick is a
; lambda the rule assigns before it maps it.
(setq dearest nil)
(foreach finish (list "084" "071" "090")
  (setq FINITURA finish)
  (setq priced (lambda (o) (list (+ (option-price o) (if (= FINITURA "090") 7 0)) (cadr o))))
  (setq prices (mapcar priced OPTIONS))
  (foreach p prices (if (or (null dearest) (> (car p) (car dearest))) (setq dearest p))))
; A rule that rebuilds its list of codes in a loop, collecting as it goes.
(defun option-codes (n / i)
  (setq i 0)
  (repeat n (setq codes (list LINEA (cadr (nth (rem i 8) OPTIONS)) i) i (1+ i)) (gc))
  codes)
(setq last-codes (option-codes 400))
(list total (length allowed) (car labels) (car dearest) (caddr last-codes))
