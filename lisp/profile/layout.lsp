; Layout of a run of modules: helpers that read the run's globals called at
; every step of a loop, a walk over the global list of modules collecting
; each one's position, and functions that gather a list of their own.
(setq MODULI (list 1400 1120 840 560 1400 1120) GAP 2 START 0.0 HEAD-CAP 25)
(defun module-place (i len) (list i (strcat "M" (itoa i)) (+ START HEAD-CAP (* i GAP) len)))
(defun module-weight (len) (+ 0.4 (* len 0.0011)))
(setq places nil weight 0.0 offset 0)
(repeat 300
  (setq places nil offset 0 i 0)
  (foreach len MODULI
    (setq place (module-place i offset))
    (setq places (cons place places) offset (+ offset len) i (1+ i))
    (setq weight (+ weight (module-weight len)))))
(defun run-length (modules / total)
  (setq total 0)
  (foreach m modules (setq total (+ total m GAP)))
  (+ total HEAD-CAP HEAD-CAP))
(defun split-points (modules / at points)
  (setq at 0)
  (repeat (length modules) (setq points (cons at points) at (+ at 1)))
  (reverse points))
(setq i 0 lengths nil)
(while (< i 4000)
  (setq lengths (cons (run-length MODULI) lengths) i (1+ i))
  (if (= (rem i 500) 0) (setq lengths (list (car lengths)))))
(list (length places) (caddr (car places)) (rtos weight 2 2) (length lengths) (length (split-points MODULI)))
