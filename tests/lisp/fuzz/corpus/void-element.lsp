(list l) (setq l (list (princ 1) 2 (list 3 (princ 4)))) (gc)
