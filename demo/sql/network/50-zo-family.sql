-- The Zo demo family: rules, part codes and articles. Written by
-- demo/family/make_family.py; change that and run it again.

INSERT INTO A2_SETS (STS_Utente, STS_Tiposet, STS_Chiave1, STS_Chiave2, STS_Chiave3, STS_SETTING, STS_DESCRIZIONE) VALUES
  ('ZO', 'LV_FORMULA_INIT_COMPO', '', '', '', 'ZO_INIT', 'Funzioni del configuratore ZO'),
  ('ZO', 'ON_ATTRIB_ONLYIF', 'SOSPENSIONE', '', '', 'ZO_SE_SOSPESO', ''),
  ('ZO', 'ON_ATTRIB_ONLYIF', 'STAFFA', '', '', 'ZO_SE_PARETE', ''),
  ('ZO', 'ON_ATTRIB_CONSTRAINTS', 'LUNGHEZZA', '', '', 'ZO_VINCOLI_LUNGHEZZA', ''),
  ('ZO', 'ON_ATTRIB_CONSTRAINTS', 'OTTICA', '', '', 'ZO_VINCOLI_OTTICA', ''),
  ('ZO', 'ON_ATTRIB_CONSTRAINTS', 'SORGENTE', '', '', 'ZO_VINCOLI_SORGENTE', ''),
  ('ZO', 'ON_ATTRIB_CONSTRAINTS', 'ALIMENTATORE', '', '', 'ZO_VINCOLI_ALIMENTATORE', ''),
  ('ZO', 'ON_FOTOM_TUPLE', 'FLUSSO', '', '', 'ZO_TUPLA', ''),
  ('ZO', 'ON_SOURCE_CALC', 'LED1', '', '', 'ZO_SORGENTE', ''),
  ('ZO', 'ON_SOURCE_CALC', 'LED2', '', '', 'ZO_SORGENTE', ''),
  ('ZO', 'ON_SOURCE_CALC', 'LED3', '', '', 'ZO_SORGENTE', ''),
  ('ZO', 'ON_SOURCE_CALC', 'LED4', '', '', 'ZO_SORGENTE', ''),
  ('ZO', 'ON_SOURCE_CALC', 'LED5', '', '', 'ZO_SORGENTE', ''),
  ('ZO', 'ON_INSERT_ONLYIF', 'MOD1', '', '', 'ZO_SEMPRE', ''),
  ('ZO', 'ON_INSERT_DRAW', 'MOD1', '', '', 'ZO_DISEGNO_PROFILO', ''),
  ('ZO', 'ON_INSERT_ONLYIF', 'OTT1', '', '', 'ZO_SEMPRE', ''),
  ('ZO', 'ON_INSERT_DRAW', 'OTT1', '', '', 'ZO_DISEGNO_OTTICA', ''),
  ('ZO', 'ON_INSERT_ONLYIF', 'LED1', '', '', 'ZO_SEMPRE', ''),
  ('ZO', 'ON_INSERT_DRAW', 'LED1', '', '', 'ZO_DISEGNO_LED', ''),
  ('ZO', 'ON_INSERT_ONLYIF', 'CORN1', '', '', 'ZO_SEMPRE', ''),
  ('ZO', 'ON_INSERT_DRAW', 'CORN1', '', '', 'ZO_DISEGNO_CORNICE', ''),
  ('ZO', 'ON_INSERT_ONLYIF', 'MOD2', '', '', 'ZO_SEMPRE', ''),
  ('ZO', 'ON_INSERT_DRAW', 'MOD2', '', '', 'ZO_DISEGNO_PROFILO', ''),
  ('ZO', 'ON_INSERT_ONLYIF', 'OTT2', '', '', 'ZO_SEMPRE', ''),
  ('ZO', 'ON_INSERT_DRAW', 'OTT2', '', '', 'ZO_DISEGNO_OTTICA', ''),
  ('ZO', 'ON_INSERT_ONLYIF', 'LED2', '', '', 'ZO_SEMPRE', ''),
  ('ZO', 'ON_INSERT_DRAW', 'LED2', '', '', 'ZO_DISEGNO_LED', ''),
  ('ZO', 'ON_INSERT_ONLYIF', 'CORN2', '', '', 'ZO_SEMPRE', ''),
  ('ZO', 'ON_INSERT_DRAW', 'CORN2', '', '', 'ZO_DISEGNO_CORNICE', ''),
  ('ZO', 'ON_INSERT_ONLYIF', 'MOD3', '', '', 'ZO_SEMPRE', ''),
  ('ZO', 'ON_INSERT_DRAW', 'MOD3', '', '', 'ZO_DISEGNO_PROFILO', ''),
  ('ZO', 'ON_INSERT_ONLYIF', 'OTT3', '', '', 'ZO_SEMPRE', ''),
  ('ZO', 'ON_INSERT_DRAW', 'OTT3', '', '', 'ZO_DISEGNO_OTTICA', ''),
  ('ZO', 'ON_INSERT_ONLYIF', 'LED3', '', '', 'ZO_SEMPRE', ''),
  ('ZO', 'ON_INSERT_DRAW', 'LED3', '', '', 'ZO_DISEGNO_LED', ''),
  ('ZO', 'ON_INSERT_ONLYIF', 'CORN3', '', '', 'ZO_SEMPRE', ''),
  ('ZO', 'ON_INSERT_DRAW', 'CORN3', '', '', 'ZO_DISEGNO_CORNICE', ''),
  ('ZO', 'ON_INSERT_ONLYIF', 'MOD4', '', '', 'ZO_SEMPRE', ''),
  ('ZO', 'ON_INSERT_DRAW', 'MOD4', '', '', 'ZO_DISEGNO_PROFILO', ''),
  ('ZO', 'ON_INSERT_ONLYIF', 'OTT4', '', '', 'ZO_SEMPRE', ''),
  ('ZO', 'ON_INSERT_DRAW', 'OTT4', '', '', 'ZO_DISEGNO_OTTICA', ''),
  ('ZO', 'ON_INSERT_ONLYIF', 'LED4', '', '', 'ZO_SEMPRE', ''),
  ('ZO', 'ON_INSERT_DRAW', 'LED4', '', '', 'ZO_DISEGNO_LED', ''),
  ('ZO', 'ON_INSERT_ONLYIF', 'CORN4', '', '', 'ZO_SEMPRE', ''),
  ('ZO', 'ON_INSERT_DRAW', 'CORN4', '', '', 'ZO_DISEGNO_CORNICE', ''),
  ('ZO', 'ON_INSERT_ONLYIF', 'MOD5', '', '', 'ZO_SEMPRE', ''),
  ('ZO', 'ON_INSERT_DRAW', 'MOD5', '', '', 'ZO_DISEGNO_PROFILO', ''),
  ('ZO', 'ON_INSERT_ONLYIF', 'OTT5', '', '', 'ZO_SEMPRE', ''),
  ('ZO', 'ON_INSERT_DRAW', 'OTT5', '', '', 'ZO_DISEGNO_OTTICA', ''),
  ('ZO', 'ON_INSERT_ONLYIF', 'LED5', '', '', 'ZO_SEMPRE', ''),
  ('ZO', 'ON_INSERT_DRAW', 'LED5', '', '', 'ZO_DISEGNO_LED', ''),
  ('ZO', 'ON_INSERT_ONLYIF', 'CORN5', '', '', 'ZO_SEMPRE', ''),
  ('ZO', 'ON_INSERT_DRAW', 'CORN5', '', '', 'ZO_DISEGNO_CORNICE', ''),
  ('ZO', 'ON_INSERT_ONLYIF', 'TESTA', '', '', 'ZO_SEMPRE', ''),
  ('ZO', 'ON_INSERT_DRAW', 'TESTA', '', '', 'ZO_DISEGNO_TESTATA', ''),
  ('ZO', 'ON_INSERT_ONLYIF', 'TESTB', '', '', 'ZO_SEMPRE', ''),
  ('ZO', 'ON_INSERT_DRAW', 'TESTB', '', '', 'ZO_DISEGNO_TESTATA', ''),
  ('ZO', 'ON_INSERT_ONLYIF', 'CORNA', '', '', 'ZO_SEMPRE', ''),
  ('ZO', 'ON_INSERT_DRAW', 'CORNA', '', '', 'ZO_DISEGNO_CORNICE_FINE', ''),
  ('ZO', 'ON_INSERT_ONLYIF', 'CORNB', '', '', 'ZO_SEMPRE', ''),
  ('ZO', 'ON_INSERT_DRAW', 'CORNB', '', '', 'ZO_DISEGNO_CORNICE_FINE', ''),
  ('ZO', 'ON_INSERT_ONLYIF', 'SOSP1', '', '', 'ZO_SEMPRE', ''),
  ('ZO', 'ON_INSERT_DRAW', 'SOSP1', '', '', 'ZO_DISEGNO_SOSPENSIONE', ''),
  ('ZO', 'ON_INSERT_ONLYIF', 'SOSP2', '', '', 'ZO_SEMPRE', ''),
  ('ZO', 'ON_INSERT_DRAW', 'SOSP2', '', '', 'ZO_DISEGNO_SOSPENSIONE', ''),
  ('ZO', 'ON_INSERT_ONLYIF', 'STAFFA1', '', '', 'ZO_SEMPRE', ''),
  ('ZO', 'ON_INSERT_DRAW', 'STAFFA1', '', '', 'ZO_DISEGNO_STAFFA', ''),
  ('ZO', 'ON_INSERT_ONLYIF', 'STAFFA2', '', '', 'ZO_SEMPRE', ''),
  ('ZO', 'ON_INSERT_DRAW', 'STAFFA2', '', '', 'ZO_DISEGNO_STAFFA', ''),
  ('*', 'LV_FORMULA', 'ZO_INIT', '', '', '(defun zo-height () (cond ((= LINEA "ZO35") 50.0) ((= LINEA "ZO70") 90.0) (T 70.0)))
(defun zo-width () (cond ((= LINEA "ZO35") 35.0) ((= LINEA "ZO70") 70.0) (T 50.0)))
(defun zo-limits () (cond ((= LINEA "ZO35") (list 560 3360)) ((= LINEA "ZO70") (list 840 5600)) (T (list 560 4480))))
(defun zo-modules (/ found best)
  (setq found (LV_Combine (atof LUNGHEZZA) 2 0 0
                          (list 560 840 1120 1400) (list "560" "840" "1120" "1400")
                          (list 1400 1120 840 560) (list "1400" "1120" "840" "560") 1))
  (if found
    (progn
      (setq best (car found))
      (foreach candidate found
        (if (and (= (abs (nth 5 candidate)) (abs (nth 5 best))) (= (nth 6 candidate) (nth 6 best))
                 (> (car (car candidate)) (car (car best))))
          (setq best candidate)))
      (car best))
    nil))
(defun zo-offset (modules k / x i)
  (setq x 0.0 i 1)
  (while (< i k) (setq x (+ x (nth (1- i) modules)) i (1+ i)))
  x)
(defun zo-total (modules / x) (setq x 0.0) (foreach l modules (setq x (+ x l))) x)
(defun zo-slot (name) (atoi (substr name (strlen name) 1)))
(defun zo-len4 (l / s) (setq s (itoa (fix (+ l 0.5)))) (while (< (strlen s) 4) (setq s (strcat "0" s))) s)
(defun zo-code (kind len) (LV_GCode (list "ZO_PARTE" LINEA kind len) 1))
(defun zo-accessory (value) (LV_GCode (list "ZO_ACCESSORIO" LINEA value) 1))
(defun zo-index (value values / i found)
  (setq i 1 found 0)
  (foreach v values (if (= v value) (setq found i)) (setq i (1+ i)))
  found)
(defun zo-with (keys key value) (if (= value "") keys (cons (list key value) keys)))
(defun zo-part (file-kind code-kind colour lamp / modules k len keys)
  (setq modules (zo-modules) k (zo-slot INSERT$))
  (if (and modules (<= k (length modules)))
    (progn
      (setq len (zo-len4 (nth (1- k) modules)))
      (setq keys (list (list ''GRFILE (strcat LINEA "_" file-kind len ".dxf"))
                       (list ''CODE (zo-code code-kind len))
                       (list ''POSITION (list (zo-offset modules k) 0.0 0.0))
                       (list ''HOLDER3 1)))
      (zo-with (zo-with keys ''COLOR colour) ''LAMP lamp))
    nil))
(defun zo-end-piece (drawing code colour / modules keys)
  (setq modules (zo-modules))
  (if modules
    (progn
      (setq keys (list (list ''GRFILE (strcat drawing ".dxf")) (list ''CODE code) (list ''HOLDER3 1)))
      (setq keys (zo-with keys ''COLOR colour))
      (if (= (substr INSERT$ (strlen INSERT$) 1) "B")
        (cons (list ''POSITION (list (zo-total modules) 0.0 0.0)) (cons (list ''ROTATION (list ''Z 180.0)) keys))
        (cons (list ''POSITION (list 0.0 0.0 0.0)) keys)))
    nil))
(defun zo-hung (name / modules x)
  (setq modules (zo-modules))
  (if modules
    (progn
      (setq x (if (= (zo-slot name) 1) (min 150.0 (/ (zo-total modules) 4.0))
                  (max (- (zo-total modules) 150.0) (* (zo-total modules) 0.75))))
      (list (list ''POSITION (list x 0.0 (zo-height))) (list ''HOLDER3 1)))
    nil))
(defun zo-source (/ modules k)
  (setq modules (zo-modules) k (zo-slot SOURCE$))
  (if (and modules (<= k (length modules)))
    (list SOURCE$ (/ (nth (1- k) modules) 2.0) 0.0 0.0 0.0 0.0 -1.0 "FLUSSO")
    nil))
(defun zo-tuple (/ optic source)
  (setq optic (zo-index OTTICA (list "OPAL" "MPR" "DARK" "WW"))
        source (zo-index SORGENTE (list "LED830" "LED840" "LED830HO" "LED840HO")))
  (if (and (> optic 0) (> source 0))
    (list (+ (* (1- optic) 4) source)
          (nth (1- optic) (list "ZD-COS" "ZD-BAT" "ZD-NB40" "ZD-WW"))
          (nth (1- source) (list 0.95 1 1.4 1.5)))
    nil))', ''),
  ('*', 'LV_FORMULA', 'ZO_SEMPRE', '', '', 'T', ''),
  ('*', 'LV_FORMULA', 'ZO_SE_SOSPESO', '', '', '(= MONTAGGIO "SOSP")', ''),
  ('*', 'LV_FORMULA', 'ZO_SE_PARETE', '', '', '(= MONTAGGIO "PARETE")', ''),
  ('*', 'LV_FORMULA', 'ZO_VINCOLI_LUNGHEZZA', '', '', '(setq MIN$ (car (zo-limits)) MAX$ (cadr (zo-limits)))
(cond ((< (atof VALUE$) MIN$) (setq DEFAULT$ (itoa MIN$) GEN_LOOP_ENGINE$ T))
      ((> (atof VALUE$) MAX$) (setq DEFAULT$ (itoa MAX$) GEN_LOOP_ENGINE$ T)))
T', ''),
  ('*', 'LV_FORMULA', 'ZO_VINCOLI_OTTICA', '', '', '(setq ON$ (if (= MONTAGGIO "PARETE") (list "OPAL" "MPR" "DARK" "WW") (list "OPAL" "MPR" "DARK")))
T', ''),
  ('*', 'LV_FORMULA', 'ZO_VINCOLI_SORGENTE', '', '', '(setq OFF$ (if (= LINEA "ZO35") (list "LED830HO" "LED840HO") (list "NESSUNO")))
T', ''),
  ('*', 'LV_FORMULA', 'ZO_VINCOLI_ALIMENTATORE', '', '', '(setq ON$ (if (= LINEA "ZO35") (list "ONOFF" "DALI") (list "ONOFF" "DALI" "DALIEM")))
(setq DESCRIPTION$ (list "ON/OFF" "DALI" "DALI EM 3h"))
T', ''),
  ('*', 'LV_FORMULA', 'ZO_DISEGNO_PROFILO', '', '', '(zo-part "P" "P" FINITURA "")', ''),
  ('*', 'LV_FORMULA', 'ZO_DISEGNO_OTTICA', '', '', '(zo-part OTTICA OTTICA "" "")', ''),
  ('*', 'LV_FORMULA', 'ZO_DISEGNO_LED', '', '', '(zo-part "LED" SORGENTE "" (if (= TIPOLAMP "LEDMOD") SORGENTE ""))', ''),
  ('*', 'LV_FORMULA', 'ZO_DISEGNO_CORNICE', '', '', '(if (= MONTAGGIO "INCASSO") (zo-part "RF" "RF" FINITURA "") nil)', ''),
  ('*', 'LV_FORMULA', 'ZO_DISEGNO_TESTATA', '', '', '(zo-end-piece (strcat LINEA "_CAP") (zo-accessory TESTATE) FINITURA)', ''),
  ('*', 'LV_FORMULA', 'ZO_DISEGNO_CORNICE_FINE', '', '', '(if (= MONTAGGIO "INCASSO") (zo-end-piece (strcat LINEA "_RFEND") (zo-code "RFEND" "") FINITURA) nil)', ''),
  ('*', 'LV_FORMULA', 'ZO_DISEGNO_SOSPENSIONE', '', '', '(if (and (= MONTAGGIO "SOSP") (/= SOSPENSIONE "NESSUNO"))
  (append (zo-hung INSERT$)
          (list (list ''CODE (zo-accessory SOSPENSIONE))
                (list ''SCALE (list 1.0 1.0 (if (= SOSPENSIONE "KS3000") 3.0 1.5)))))
  nil)', ''),
  ('*', 'LV_FORMULA', 'ZO_DISEGNO_STAFFA', '', '', '(if (and (= MONTAGGIO "PARETE") (/= STAFFA "NESSUNO"))
  (append (zo-hung INSERT$)
          (list (list ''CODE (zo-accessory STAFFA)) (list ''COLOR FINITURA)))
  nil)', ''),
  ('*', 'LV_FORMULA', 'ZO_SORGENTE', '', '', '(zo-source)', ''),
  ('*', 'LV_FORMULA', 'ZO_TUPLA', '', '', '(zo-tuple)', '');

INSERT INTO A2_GCOD (Tiporecord, Progressivo, Codice, Disegno, F1, F2, F3) VALUES
  ('ZO_PARTE', 1, 'ZP35056', 'ZO35_P0560', 'ZO35', 'P', '0560'),
  ('ZO_PARTE', 2, 'ZF35056', 'ZO35_RF0560', 'ZO35', 'RF', '0560'),
  ('ZO_PARTE', 3, 'ZO35O056', 'ZO35_OPAL0560', 'ZO35', 'OPAL', '0560'),
  ('ZO_PARTE', 4, 'ZO35M056', 'ZO35_MPR0560', 'ZO35', 'MPR', '0560'),
  ('ZO_PARTE', 5, 'ZO35D056', 'ZO35_DARK0560', 'ZO35', 'DARK', '0560'),
  ('ZO_PARTE', 6, 'ZO35W056', 'ZO35_WW0560', 'ZO35', 'WW', '0560'),
  ('ZO_PARTE', 7, 'ZL35830056', 'ZO35_LED0560', 'ZO35', 'LED830', '0560'),
  ('ZO_PARTE', 8, 'ZL35840056', 'ZO35_LED0560', 'ZO35', 'LED840', '0560'),
  ('ZO_PARTE', 9, 'ZP35084', 'ZO35_P0840', 'ZO35', 'P', '0840'),
  ('ZO_PARTE', 10, 'ZF35084', 'ZO35_RF0840', 'ZO35', 'RF', '0840'),
  ('ZO_PARTE', 11, 'ZO35O084', 'ZO35_OPAL0840', 'ZO35', 'OPAL', '0840'),
  ('ZO_PARTE', 12, 'ZO35M084', 'ZO35_MPR0840', 'ZO35', 'MPR', '0840'),
  ('ZO_PARTE', 13, 'ZO35D084', 'ZO35_DARK0840', 'ZO35', 'DARK', '0840'),
  ('ZO_PARTE', 14, 'ZO35W084', 'ZO35_WW0840', 'ZO35', 'WW', '0840'),
  ('ZO_PARTE', 15, 'ZL35830084', 'ZO35_LED0840', 'ZO35', 'LED830', '0840'),
  ('ZO_PARTE', 16, 'ZL35840084', 'ZO35_LED0840', 'ZO35', 'LED840', '0840'),
  ('ZO_PARTE', 17, 'ZP35112', 'ZO35_P1120', 'ZO35', 'P', '1120'),
  ('ZO_PARTE', 18, 'ZF35112', 'ZO35_RF1120', 'ZO35', 'RF', '1120'),
  ('ZO_PARTE', 19, 'ZO35O112', 'ZO35_OPAL1120', 'ZO35', 'OPAL', '1120'),
  ('ZO_PARTE', 20, 'ZO35M112', 'ZO35_MPR1120', 'ZO35', 'MPR', '1120'),
  ('ZO_PARTE', 21, 'ZO35D112', 'ZO35_DARK1120', 'ZO35', 'DARK', '1120'),
  ('ZO_PARTE', 22, 'ZO35W112', 'ZO35_WW1120', 'ZO35', 'WW', '1120'),
  ('ZO_PARTE', 23, 'ZL35830112', 'ZO35_LED1120', 'ZO35', 'LED830', '1120'),
  ('ZO_PARTE', 24, 'ZL35840112', 'ZO35_LED1120', 'ZO35', 'LED840', '1120'),
  ('ZO_PARTE', 25, 'ZP35140', 'ZO35_P1400', 'ZO35', 'P', '1400'),
  ('ZO_PARTE', 26, 'ZF35140', 'ZO35_RF1400', 'ZO35', 'RF', '1400'),
  ('ZO_PARTE', 27, 'ZO35O140', 'ZO35_OPAL1400', 'ZO35', 'OPAL', '1400'),
  ('ZO_PARTE', 28, 'ZO35M140', 'ZO35_MPR1400', 'ZO35', 'MPR', '1400'),
  ('ZO_PARTE', 29, 'ZO35D140', 'ZO35_DARK1400', 'ZO35', 'DARK', '1400'),
  ('ZO_PARTE', 30, 'ZO35W140', 'ZO35_WW1400', 'ZO35', 'WW', '1400'),
  ('ZO_PARTE', 31, 'ZL35830140', 'ZO35_LED1400', 'ZO35', 'LED830', '1400'),
  ('ZO_PARTE', 32, 'ZL35840140', 'ZO35_LED1400', 'ZO35', 'LED840', '1400'),
  ('ZO_PARTE', 33, 'ZF35END', 'ZO35_RFEND', 'ZO35', 'RFEND', NULL),
  ('ZO_ACCESSORIO', 34, 'ZT35S', 'ZO35_CAP', 'ZO35', 'TPS', NULL),
  ('ZO_ACCESSORIO', 35, 'ZT35C', 'ZO35_CAP', 'ZO35', 'TPC', NULL),
  ('ZO_ACCESSORIO', 36, 'ZKS1500', 'ZO_SUSP', 'ZO35', 'KS1500', NULL),
  ('ZO_ACCESSORIO', 37, 'ZKS3000', 'ZO_SUSP', 'ZO35', 'KS3000', NULL),
  ('ZO_ACCESSORIO', 38, 'ZB35', 'ZO_WALLBR', 'ZO35', 'ST1', NULL),
  ('ZO_PARTE', 39, 'ZP50056', 'ZO50_P0560', 'ZO50', 'P', '0560'),
  ('ZO_PARTE', 40, 'ZF50056', 'ZO50_RF0560', 'ZO50', 'RF', '0560'),
  ('ZO_PARTE', 41, 'ZO50O056', 'ZO50_OPAL0560', 'ZO50', 'OPAL', '0560'),
  ('ZO_PARTE', 42, 'ZO50M056', 'ZO50_MPR0560', 'ZO50', 'MPR', '0560'),
  ('ZO_PARTE', 43, 'ZO50D056', 'ZO50_DARK0560', 'ZO50', 'DARK', '0560'),
  ('ZO_PARTE', 44, 'ZO50W056', 'ZO50_WW0560', 'ZO50', 'WW', '0560'),
  ('ZO_PARTE', 45, 'ZL50830056', 'ZO50_LED0560', 'ZO50', 'LED830', '0560'),
  ('ZO_PARTE', 46, 'ZL50840056', 'ZO50_LED0560', 'ZO50', 'LED840', '0560'),
  ('ZO_PARTE', 47, 'ZL50830HO056', 'ZO50_LED0560', 'ZO50', 'LED830HO', '0560'),
  ('ZO_PARTE', 48, 'ZL50840HO056', 'ZO50_LED0560', 'ZO50', 'LED840HO', '0560'),
  ('ZO_PARTE', 49, 'ZP50084', 'ZO50_P0840', 'ZO50', 'P', '0840'),
  ('ZO_PARTE', 50, 'ZF50084', 'ZO50_RF0840', 'ZO50', 'RF', '0840'),
  ('ZO_PARTE', 51, 'ZO50O084', 'ZO50_OPAL0840', 'ZO50', 'OPAL', '0840'),
  ('ZO_PARTE', 52, 'ZO50M084', 'ZO50_MPR0840', 'ZO50', 'MPR', '0840'),
  ('ZO_PARTE', 53, 'ZO50D084', 'ZO50_DARK0840', 'ZO50', 'DARK', '0840'),
  ('ZO_PARTE', 54, 'ZO50W084', 'ZO50_WW0840', 'ZO50', 'WW', '0840'),
  ('ZO_PARTE', 55, 'ZL50830084', 'ZO50_LED0840', 'ZO50', 'LED830', '0840'),
  ('ZO_PARTE', 56, 'ZL50840084', 'ZO50_LED0840', 'ZO50', 'LED840', '0840'),
  ('ZO_PARTE', 57, 'ZL50830HO084', 'ZO50_LED0840', 'ZO50', 'LED830HO', '0840'),
  ('ZO_PARTE', 58, 'ZL50840HO084', 'ZO50_LED0840', 'ZO50', 'LED840HO', '0840'),
  ('ZO_PARTE', 59, 'ZP50112', 'ZO50_P1120', 'ZO50', 'P', '1120'),
  ('ZO_PARTE', 60, 'ZF50112', 'ZO50_RF1120', 'ZO50', 'RF', '1120'),
  ('ZO_PARTE', 61, 'ZO50O112', 'ZO50_OPAL1120', 'ZO50', 'OPAL', '1120'),
  ('ZO_PARTE', 62, 'ZO50M112', 'ZO50_MPR1120', 'ZO50', 'MPR', '1120'),
  ('ZO_PARTE', 63, 'ZO50D112', 'ZO50_DARK1120', 'ZO50', 'DARK', '1120'),
  ('ZO_PARTE', 64, 'ZO50W112', 'ZO50_WW1120', 'ZO50', 'WW', '1120'),
  ('ZO_PARTE', 65, 'ZL50830112', 'ZO50_LED1120', 'ZO50', 'LED830', '1120'),
  ('ZO_PARTE', 66, 'ZL50840112', 'ZO50_LED1120', 'ZO50', 'LED840', '1120'),
  ('ZO_PARTE', 67, 'ZL50830HO112', 'ZO50_LED1120', 'ZO50', 'LED830HO', '1120'),
  ('ZO_PARTE', 68, 'ZL50840HO112', 'ZO50_LED1120', 'ZO50', 'LED840HO', '1120'),
  ('ZO_PARTE', 69, 'ZP50140', 'ZO50_P1400', 'ZO50', 'P', '1400'),
  ('ZO_PARTE', 70, 'ZF50140', 'ZO50_RF1400', 'ZO50', 'RF', '1400'),
  ('ZO_PARTE', 71, 'ZO50O140', 'ZO50_OPAL1400', 'ZO50', 'OPAL', '1400'),
  ('ZO_PARTE', 72, 'ZO50M140', 'ZO50_MPR1400', 'ZO50', 'MPR', '1400'),
  ('ZO_PARTE', 73, 'ZO50D140', 'ZO50_DARK1400', 'ZO50', 'DARK', '1400'),
  ('ZO_PARTE', 74, 'ZO50W140', 'ZO50_WW1400', 'ZO50', 'WW', '1400'),
  ('ZO_PARTE', 75, 'ZL50830140', 'ZO50_LED1400', 'ZO50', 'LED830', '1400'),
  ('ZO_PARTE', 76, 'ZL50840140', 'ZO50_LED1400', 'ZO50', 'LED840', '1400'),
  ('ZO_PARTE', 77, 'ZL50830HO140', 'ZO50_LED1400', 'ZO50', 'LED830HO', '1400'),
  ('ZO_PARTE', 78, 'ZL50840HO140', 'ZO50_LED1400', 'ZO50', 'LED840HO', '1400'),
  ('ZO_PARTE', 79, 'ZF50END', 'ZO50_RFEND', 'ZO50', 'RFEND', NULL),
  ('ZO_ACCESSORIO', 80, 'ZT50S', 'ZO50_CAP', 'ZO50', 'TPS', NULL),
  ('ZO_ACCESSORIO', 81, 'ZT50C', 'ZO50_CAP', 'ZO50', 'TPC', NULL),
  ('ZO_ACCESSORIO', 82, 'ZKS1500', 'ZO_SUSP', 'ZO50', 'KS1500', NULL),
  ('ZO_ACCESSORIO', 83, 'ZKS3000', 'ZO_SUSP', 'ZO50', 'KS3000', NULL),
  ('ZO_ACCESSORIO', 84, 'ZB50', 'ZO_WALLBR', 'ZO50', 'ST1', NULL),
  ('ZO_PARTE', 85, 'ZP70056', 'ZO70_P0560', 'ZO70', 'P', '0560'),
  ('ZO_PARTE', 86, 'ZF70056', 'ZO70_RF0560', 'ZO70', 'RF', '0560'),
  ('ZO_PARTE', 87, 'ZO70O056', 'ZO70_OPAL0560', 'ZO70', 'OPAL', '0560'),
  ('ZO_PARTE', 88, 'ZO70M056', 'ZO70_MPR0560', 'ZO70', 'MPR', '0560'),
  ('ZO_PARTE', 89, 'ZO70D056', 'ZO70_DARK0560', 'ZO70', 'DARK', '0560'),
  ('ZO_PARTE', 90, 'ZO70W056', 'ZO70_WW0560', 'ZO70', 'WW', '0560'),
  ('ZO_PARTE', 91, 'ZL70830056', 'ZO70_LED0560', 'ZO70', 'LED830', '0560'),
  ('ZO_PARTE', 92, 'ZL70840056', 'ZO70_LED0560', 'ZO70', 'LED840', '0560'),
  ('ZO_PARTE', 93, 'ZL70830HO056', 'ZO70_LED0560', 'ZO70', 'LED830HO', '0560'),
  ('ZO_PARTE', 94, 'ZL70840HO056', 'ZO70_LED0560', 'ZO70', 'LED840HO', '0560'),
  ('ZO_PARTE', 95, 'ZP70084', 'ZO70_P0840', 'ZO70', 'P', '0840'),
  ('ZO_PARTE', 96, 'ZF70084', 'ZO70_RF0840', 'ZO70', 'RF', '0840'),
  ('ZO_PARTE', 97, 'ZO70O084', 'ZO70_OPAL0840', 'ZO70', 'OPAL', '0840'),
  ('ZO_PARTE', 98, 'ZO70M084', 'ZO70_MPR0840', 'ZO70', 'MPR', '0840'),
  ('ZO_PARTE', 99, 'ZO70D084', 'ZO70_DARK0840', 'ZO70', 'DARK', '0840'),
  ('ZO_PARTE', 100, 'ZO70W084', 'ZO70_WW0840', 'ZO70', 'WW', '0840'),
  ('ZO_PARTE', 101, 'ZL70830084', 'ZO70_LED0840', 'ZO70', 'LED830', '0840'),
  ('ZO_PARTE', 102, 'ZL70840084', 'ZO70_LED0840', 'ZO70', 'LED840', '0840'),
  ('ZO_PARTE', 103, 'ZL70830HO084', 'ZO70_LED0840', 'ZO70', 'LED830HO', '0840'),
  ('ZO_PARTE', 104, 'ZL70840HO084', 'ZO70_LED0840', 'ZO70', 'LED840HO', '0840'),
  ('ZO_PARTE', 105, 'ZP70112', 'ZO70_P1120', 'ZO70', 'P', '1120'),
  ('ZO_PARTE', 106, 'ZF70112', 'ZO70_RF1120', 'ZO70', 'RF', '1120'),
  ('ZO_PARTE', 107, 'ZO70O112', 'ZO70_OPAL1120', 'ZO70', 'OPAL', '1120'),
  ('ZO_PARTE', 108, 'ZO70M112', 'ZO70_MPR1120', 'ZO70', 'MPR', '1120'),
  ('ZO_PARTE', 109, 'ZO70D112', 'ZO70_DARK1120', 'ZO70', 'DARK', '1120'),
  ('ZO_PARTE', 110, 'ZO70W112', 'ZO70_WW1120', 'ZO70', 'WW', '1120'),
  ('ZO_PARTE', 111, 'ZL70830112', 'ZO70_LED1120', 'ZO70', 'LED830', '1120'),
  ('ZO_PARTE', 112, 'ZL70840112', 'ZO70_LED1120', 'ZO70', 'LED840', '1120'),
  ('ZO_PARTE', 113, 'ZL70830HO112', 'ZO70_LED1120', 'ZO70', 'LED830HO', '1120'),
  ('ZO_PARTE', 114, 'ZL70840HO112', 'ZO70_LED1120', 'ZO70', 'LED840HO', '1120'),
  ('ZO_PARTE', 115, 'ZP70140', 'ZO70_P1400', 'ZO70', 'P', '1400'),
  ('ZO_PARTE', 116, 'ZF70140', 'ZO70_RF1400', 'ZO70', 'RF', '1400'),
  ('ZO_PARTE', 117, 'ZO70O140', 'ZO70_OPAL1400', 'ZO70', 'OPAL', '1400'),
  ('ZO_PARTE', 118, 'ZO70M140', 'ZO70_MPR1400', 'ZO70', 'MPR', '1400'),
  ('ZO_PARTE', 119, 'ZO70D140', 'ZO70_DARK1400', 'ZO70', 'DARK', '1400'),
  ('ZO_PARTE', 120, 'ZO70W140', 'ZO70_WW1400', 'ZO70', 'WW', '1400'),
  ('ZO_PARTE', 121, 'ZL70830140', 'ZO70_LED1400', 'ZO70', 'LED830', '1400'),
  ('ZO_PARTE', 122, 'ZL70840140', 'ZO70_LED1400', 'ZO70', 'LED840', '1400'),
  ('ZO_PARTE', 123, 'ZL70830HO140', 'ZO70_LED1400', 'ZO70', 'LED830HO', '1400'),
  ('ZO_PARTE', 124, 'ZL70840HO140', 'ZO70_LED1400', 'ZO70', 'LED840HO', '1400'),
  ('ZO_PARTE', 125, 'ZF70END', 'ZO70_RFEND', 'ZO70', 'RFEND', NULL),
  ('ZO_ACCESSORIO', 126, 'ZT70S', 'ZO70_CAP', 'ZO70', 'TPS', NULL),
  ('ZO_ACCESSORIO', 127, 'ZT70C', 'ZO70_CAP', 'ZO70', 'TPC', NULL),
  ('ZO_ACCESSORIO', 128, 'ZKS1500', 'ZO_SUSP', 'ZO70', 'KS1500', NULL),
  ('ZO_ACCESSORIO', 129, 'ZKS3000', 'ZO_SUSP', 'ZO70', 'KS3000', NULL),
  ('ZO_ACCESSORIO', 130, 'ZB70', 'ZO_WALLBR', 'ZO70', 'ST1', NULL);

INSERT INTO A2_PROD (PR2_A001, PR2_A003, PR2_A005, ATTIVO_CATALOGO, New, PRO_Abilita) VALUES
  ('ZO35', 'Zo 35 profilo 35x50', 'NO', 'SI', 0, ''),
  ('ZO50', 'Zo 50 profilo 50x70', 'NO', 'SI', 0, ''),
  ('ZO70', 'Zo 70 profilo 70x90', 'NO', 'SI', 1, ''),
  ('SOSP', 'Versione a sospensione', 'NO', 'SI', 0, ''),
  ('PLAF', 'Versione a plafone', 'NO', 'SI', 0, ''),
  ('PARETE', 'Versione a parete', 'NO', 'SI', 0, ''),
  ('INCASSO', 'Versione da incasso', 'NO', 'SI', 0, '024'),
  ('OPAL', 'Diffusore opale', 'NO', 'SI', 0, ''),
  ('MPR', 'Diffusore microprismatico', 'NO', 'SI', 0, ''),
  ('DARK', 'Ottica dark-light', 'NO', 'SI', 0, ''),
  ('WW', 'Ottica wall-washer asimmetrica', 'NO', 'SI', 0, ''),
  ('ONOFF', 'Alimentatore on/off', 'NO', 'SI', 0, ''),
  ('DALI', 'Alimentatore DALI dimmerabile', 'NO', 'SI', 0, ''),
  ('DALIEM', 'DALI con kit emergenza 3h', 'NO', 'SI', 1, '');
