; Rules that answer through globals, as attribute rules do: the interpreter
; runs them (a global assigned, forms evaluated from data), in loops and in
; recursions.
(setq LINEA "ZO50" LUNGHEZZA "3000" FINITURA "084" count 0)
(defun note (value) (setq last-note value count (1+ count)) value)
(defun attribute-value (name) (eval (read name)))
(defun depth-sum (n) n)
(defun depth-sum (n) (note n) (if (< n 2) n (+ (depth-sum (- n 1)) (depth-sum (- n 2)))))
(defun valid-finish (finish) (note finish) (if (member finish (list "084" "071" "090")) T nil))
(setq rules (list '(strcat LINEA "-" FINITURA) '(atof LUNGHEZZA) '(valid-finish FINITURA) '(list LINEA (attribute-value "LUNGHEZZA"))))
(setq answers nil)
(repeat 2000
  (setq answers nil)
  (foreach r rules (setq answers (cons (eval r) answers)))
  (setq checked (length answers)))
(setq sums nil)
(foreach n (list 16 18 20 17 19) (setq sums (cons (depth-sum n) sums)))
(setq i 0)
(while (< i 9000)
  (setq pair (list i (strcat "v" (itoa i))) i (1+ i)))
(gc)
(list count (car sums) (cadr pair) (length answers))
