; Rules that answer through globals, as attribute rules do: the interpreter
; runs them (a global assigned, forms evaluated from data), in loops.
(setq LINEA "ZO50" LUNGHEZZA "3000" FINITURA "084" count 0)
(defun note (value) (setq last-note value count (1+ count)) value)
(defun attribute-value (name) (eval (read name)))
(defun valid-finish (finish) (note finish) (if (member finish (list "084" "071" "090")) T nil))
(setq rules (list '(strcat LINEA "-" FINITURA) '(atof LUNGHEZZA) '(valid-finish FINITURA) '(list LINEA (attribute-value "LUNGHEZZA"))))
(setq answers nil)
(repeat 2000
  (setq answers nil)
  (foreach r rules (setq answers (cons (eval r) answers)))
  (setq checked (length answers)))
(setq finishes nil)
(foreach f (list "084" "071" "090" "100" "084")
  (setq FINITURA f finishes (cons (list f (valid-finish f) (attribute-value "FINITURA")) finishes)))
(gc)
(list count (length finishes) (length answers))
