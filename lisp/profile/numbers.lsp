; Geometry and light: reals through the arithmetic and the functions of
; angles, as the rules that place parts and weigh sources compute them.
(setq pi 3.141592653589793)
(defun radians (degrees) (* degrees (/ pi 180.0)))
(defun rotated (point angle / c s)
  (setq c (cos (radians angle)) s (sin (radians angle)))
  (list (- (* c (car point)) (* s (cadr point))) (+ (* s (car point)) (* c (cadr point)))))
(defun distance (a b) (sqrt (+ (expt (- (car a) (car b)) 2) (expt (- (cadr a) (cadr b)) 2))))
(defun flux (watts efficacy) (* watts efficacy 0.92))
(defun excess (x) (- (* x x) 2.0))
(defun bisect (lo hi n / mid) nil)
(defun bisect (lo hi n / mid)
  (if (= n 0) lo
    (progn (setq mid (/ (+ lo hi) 2.0))
           (if (> (excess mid) 0.0) (bisect lo mid (1- n)) (bisect mid hi (1- n))))))
(setq sum 0.0 far 0.0 angle 0)
(repeat 20000
  (setq p (rotated (list 100.0 25.0) angle))
  (setq far (max far (distance p (list 0.0 0.0))) sum (+ sum (abs (atan (cadr p) (car p)))))
  (setq angle (rem (+ angle 7) 360)))
(setq lumens 0.0)
(foreach w (list 14 21 28 35 42 49) (setq lumens (+ lumens (flux w 130.0) (fix (log (float w))) (min w 30))))
(list (rtos sum 2 3) (rtos far 2 3) lumens (rtos (bisect 0.0 2.0 40) 2 6) (logand 12 10) (lsh 1 4))
