(setq i 0 acc nil)
(while (< i 5) (setq acc (cons i acc)) (setq i (1+ i)))
(repeat 3 (setq i (1- i)))
(foreach e '(1 2 3) (setq acc (cons e acc)))
(cond ((= i 0) "zero") ((> i 0) "positive") (t "negative"))
(if (and (or nil t) (not nil)) (progn 1 2) 3)
(set 'dyn 5) dyn
(quit) (exit)
acc
