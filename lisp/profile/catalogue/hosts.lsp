; Stand-ins for the host functions that the family's formulas call, and the
; settings and slots in which the profile runs the formulas: every line,
; mounting and source, at lengths within and beyond each line's limits.
(defun joined-texts (items sep / text)
  (setq text "")
  (foreach item items
    (setq text (if (= text "") (strcat item) (strcat text sep item))))
  text)
(defun LV_GCode (keys kind) (joined-texts keys "-"))
(defun LV_Trad (number) (strcat "Messaggio " (itoa number)))
(defun LV_StringReplace (text from to) text)
(defun LV_FormatFloat (pattern x) (rtos x 2 2))
(defun showmessage (text) (setq shown (1+ shown)))
; One module of the first list, then as many of one of the second as come
; closest: the candidates the host's search answers, the closest first.
(defun combined-candidate (wanted a code-a b code-b / n lengths codes)
  (setq n (max 0 (fix (+ (/ (- wanted a) b) 0.5))) lengths (list a) codes (list code-a))
  (repeat n (setq lengths (cons b lengths) codes (cons code-b codes)))
  (list (reverse lengths) (reverse codes) (joined-texts (mapcar 'itoa lengths) "-") (joined-texts codes "-")
        (+ a (* n b)) (- (+ a (* n b)) wanted) (1+ n)))
(defun LV_Combine (wanted min-el mode debug first first-codes second second-codes extra / found best i j)
  (setq found nil i 0)
  (foreach a first
    (setq j 0)
    (foreach b second
      (setq found (cons (combined-candidate wanted a (nth i first-codes) b (nth j second-codes)) found) j (1+ j)))
    (setq i (1+ i)))
  (setq best (car found))
  (foreach c found (if (< (abs (nth 5 c)) (abs (nth 5 best))) (setq best c)))
  (cons best found))
(setq shown 0 catalogue-slots 3)
(setq catalogue-settings
  (list (list "ZO35" "560" "SOSP" "OPAL" "LED830" "084")
        (list "ZO35" "2260" "PARETE" "MPR" "LED840HO" "071")
        (list "ZO50" "3000" "SOSP" "DARK" "LED840" "084")
        (list "ZO50" "1960" "INCASSO" "WW" "LED830HO" "090")
        (list "ZO50" "5000" "PARETE" "OPAL" "LED830" "071")
        (list "ZO70" "4200" "INCASSO" "MPR" "LED840HO" "084")
        (list "ZO70" "840" "SOSP" "WW" "LED830" "090")
        (list "ZO70" "5600" "PARETE" "DARK" "LED840" "084")))
(defun catalogue-setting (i / s)
  (setq s (nth i catalogue-settings))
  (setq LINEA (nth 0 s) LUNGHEZZA (nth 1 s) MONTAGGIO (nth 2 s) OTTICA (nth 3 s) SORGENTE (nth 4 s)
        FINITURA (nth 5 s) TIPOLAMP (if (= (rem i 2) 0) "LEDMOD" "LEDINT") TESTATE "TC" ALIMENTATORE "DALI"
        SOSPENSIONE (if (= (rem i 3) 0) "KS3000" "KS1500") STAFFA (if (= (rem i 3) 1) "NESSUNO" "ST1")))
(defun catalogue-slot (k)
  (setq ATTRIB$ (strcat "MODULO" (itoa k)) INSERT$ (strcat "PROF" (itoa k) (if (= k 2) "B" ""))
        SOURCE$ (strcat "S" (itoa k)) VALUE$ (nth (1- k) (list LUNGHEZZA OTTICA "DALIEM"))))
