; a comment before the forms
'x '(a b) (quote (c . d))
abc;comment glued to an atom
(1 2 3) ((a) b) (2.5 x) 1e3 -7 +5 -x 1+ nil NIL t T $global$
("a" B)
(((((((((((((((((((((((((((((((((nested)))))))))))))))))))))))))))))))))
)) (( 
