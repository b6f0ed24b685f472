(defun r () (listp (r)))
(defun r () (listp (r)))
(r)
(list (quit))
