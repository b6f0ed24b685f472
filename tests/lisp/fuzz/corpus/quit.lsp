(list 1 (quit) 2)
(listp (exit))
(listp (car 1 2))
(list (+ 1 "a") 3)
