(setq m (list 4 5) x 1)
(defun f (x) (gc) (setq x nil) x)
(defun h () (setq x "s") (f m))
(h)
(setq k (list 1 2 3))
(repeat 3 (setq k (cdr k)) (setq k (list 7 8 9)))
k
