(setq s "Configuratore")
(list (strcase s) (strcase s t) (strlen s) (substr s 2 4) (strcat s " " "x" 5 1.5))
(list (pos "a" s) (atoi "42") (atof "2.5") (itoa 12) (rtos 3.14159 2 2) (ascii "A") (chr 66))
(strlsort '("b" "A" "c"))
(princ s) (print s) (terpri)
"unterminated
