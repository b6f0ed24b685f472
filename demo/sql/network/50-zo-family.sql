-- The Zo demo family: rules, part codes, articles and captions. Written by
-- demo/family/make_family.py; change that and run it again.

INSERT INTO A2_TRAD (Id, Testi0, Testi1, Testi2, Testi3, Testi4) VALUES
  (205001, 'Zo - apparecchio lineare modulare LED', 'Zo - modular linear LED luminaire', 'Zo - modulare LED-Lichtlinie', 'Zo - luminaire linéaire modulaire LED', 'Zo - luminaria lineal modular LED'),
  (205002, 'Generali', 'General', 'Allgemein', 'Général', 'General'),
  (205003, 'Profilo', 'Profile', 'Profil', 'Profilé', 'Perfil'),
  (205004, 'Montaggio', 'Mounting', 'Montage', 'Montage', 'Montaje'),
  (205005, 'Finitura', 'Finish', 'Oberfläche', 'Finition', 'Acabado'),
  (205006, 'Ottica', 'Optic', 'Optik', 'Optique', 'Óptica'),
  (205007, 'Sorgente luminosa', 'Light source', 'Lichtquelle', 'Source lumineuse', 'Fuente de luz'),
  (205008, 'Tipo di LED', 'LED type', 'LED-Typ', 'Type de LED', 'Tipo de LED'),
  (205009, 'Alimentatore', 'Driver', 'Betriebsgerät', 'Alimentation', 'Equipo'),
  (205010, 'Lati', 'Sides', 'Seiten', 'Côtés', 'Lados'),
  (205011, 'Lato 1', 'Side 1', 'Seite 1', 'Côté 1', 'Lado 1'),
  (205012, 'Forma', 'Shape', 'Form', 'Forme', 'Forma'),
  (205013, 'Lunghezza (mm)', 'Length (mm)', 'Länge (mm)', 'Longueur (mm)', 'Longitud (mm)'),
  (205014, 'Moduli', 'Modules', 'Module', 'Modules', 'Módulos'),
  (205015, 'Modulo 1', 'Module 1', 'Modul 1', 'Module 1', 'Módulo 1'),
  (205016, 'Lato', 'Side', 'Seite', 'Côté', 'Lado'),
  (205017, 'Tipo', 'Type', 'Typ', 'Type', 'Tipo'),
  (205018, 'Articolo', 'Article', 'Artikel', 'Article', 'Artículo'),
  (205019, 'Modulo 2', 'Module 2', 'Modul 2', 'Module 2', 'Módulo 2'),
  (205020, 'Modulo 3', 'Module 3', 'Modul 3', 'Module 3', 'Módulo 3'),
  (205021, 'Modulo 4', 'Module 4', 'Modul 4', 'Module 4', 'Módulo 4'),
  (205022, 'Modulo 5', 'Module 5', 'Modul 5', 'Module 5', 'Módulo 5'),
  (205023, 'Dati elettrici', 'Electrical data', 'Elektrische Daten', 'Données électriques', 'Datos eléctricos'),
  (205024, 'Potenza (W)', 'Power (W)', 'Leistung (W)', 'Puissance (W)', 'Potencia (W)'),
  (205025, 'Flusso luminoso (lm)', 'Luminous flux (lm)', 'Lichtstrom (lm)', 'Flux lumineux (lm)', 'Flujo luminoso (lm)'),
  (205026, 'Accessori', 'Accessories', 'Zubehör', 'Accessoires', 'Accesorios'),
  (205027, 'Kit di sospensione', 'Suspension kit', 'Pendelset', 'Kit de suspension', 'Kit de suspensión'),
  (205028, 'Testate', 'End caps', 'Endkappen', 'Embouts', 'Tapas'),
  (205029, 'Staffa a parete', 'Wall bracket', 'Wandhalter', 'Support mural', 'Soporte de pared'),
  (205030, 'Inclinazione', 'Tilt', 'Neigung', 'Inclinaison', 'Inclinación');

INSERT INTO A2_TRAD (Id, Testi0, Testi1, Testi2, Testi3, Testi4) VALUES
  (205101, 'L''ottica wall-washer è solo per il montaggio a parete: l''apparecchio ha ora il diffusore opale.', 'The wall-washer optic is for wall mounting only: the luminaire now has the opal diffuser.', 'Die Wandfluter-Optik gibt es nur für die Wandmontage: die Leuchte hat jetzt den opalen Diffusor.', 'L''optique wall-washer est réservée au montage mural : le luminaire a maintenant le diffuseur opale.', 'La óptica bañador de pared es solo para montaje en pared: la luminaria tiene ahora el difusor opal.'),
  (205102, 'Le schede LED ad alta emissione richiedono il profilo Zo 50 o Zo 70: lo Zo 35 ha ora la scheda LED standard 3000 K.', 'High-output LED boards need the Zo 50 or Zo 70 profile: the Zo 35 now has the standard 3000 K LED board.', 'LED-Platinen mit hoher Leistung brauchen das Profil Zo 50 oder Zo 70: die Zo 35 hat jetzt die Standard-LED-Platine 3000 K.', 'Les cartes LED haute puissance demandent le profilé Zo 50 ou Zo 70 : le Zo 35 a maintenant la carte LED standard 3000 K.', 'Las placas LED de alta potencia requieren el perfil Zo 50 o Zo 70: el Zo 35 tiene ahora la placa LED estándar 3000 K.'),
  (205103, 'Il kit di emergenza 3 h non entra nel profilo Zo 35: l''apparecchio ha ora l''alimentatore on/off.', 'The 3 h emergency kit does not fit in the Zo 35 profile: the luminaire now has the on/off driver.', 'Das 3-h-Notlichtset passt nicht in das Profil Zo 35: die Leuchte hat jetzt das Betriebsgerät Ein/Aus.', 'Le kit de secours 3 h ne tient pas dans le profilé Zo 35 : le luminaire a maintenant le driver on/off.', 'El kit de emergencia 3 h no cabe en el perfil Zo 35: la luminaria tiene ahora el driver on/off.'),
  (205104, 'I moduli del profilo vanno a passi di 280 mm: la lunghezza è ora %1 mm, la più vicina a quella richiesta.', 'The profile''s modules come in steps of 280 mm: the length is now %1 mm, the nearest to the one asked for.', 'Die Module des Profils gibt es in Schritten von 280 mm: die Länge ist jetzt %1 mm, die nächste zur verlangten.', 'Les modules du profilé vont par pas de 280 mm : la longueur est maintenant de %1 mm, la plus proche de celle demandée.', 'Los módulos del perfil van en pasos de 280 mm: la longitud es ahora %1 mm, la más cercana a la pedida.');

INSERT INTO A2_SETS (STS_Utente, STS_Tiposet, STS_Chiave1, STS_Chiave2, STS_Chiave3, STS_SETTING, STS_DESCRIZIONE) VALUES
  ('ZO', 'LV_FORMULA_INIT_COMPO', '', '', '', 'ZO_INIT', 'Funzioni del configuratore ZO'),
  ('ZO', 'ON_ATTRIB_ONLYIF', 'SOSPENSIONE', '', '', 'ZO_SE_SOSPESO', ''),
  ('ZO', 'ON_ATTRIB_ONLYIF', 'STAFFA', '', '', 'ZO_SE_PARETE', ''),
  ('ZO', 'ON_ATTRIB_CONSTRAINTS', 'LUNGHEZZA', '', '', 'ZO_VINCOLI_LUNGHEZZA', ''),
  ('ZO', 'ON_ATTRIB_CONSTRAINTS', 'OTTICA', '', '', 'ZO_VINCOLI_OTTICA', ''),
  ('ZO', 'ON_ATTRIB_CONSTRAINTS', 'SORGENTE', '', '', 'ZO_VINCOLI_SORGENTE', ''),
  ('ZO', 'ON_ATTRIB_CONSTRAINTS', 'ALIMENTATORE', '', '', 'ZO_VINCOLI_ALIMENTATORE', ''),
  ('ZO', 'ON_FOTOM_TUPLE', 'FLUSSO', '', '', 'ZO_TUPLA', ''),
  ('ZO', 'ON_ATTRIB_CONSTRAINTS', 'POTENZA', '', '', 'ZO_POTENZA', ''),
  ('ZO', 'ON_ATTRIB_CONSTRAINTS', 'FLUSSOTOT', '', '', 'ZO_FLUSSO', ''),
  ('ZO', 'ON_ATTRIB_ONLYIF', 'GEM1', '', '', 'ZO_SE_MODULO', ''),
  ('ZO', 'ON_ATTRIB_CONSTRAINTS', 'GEC_1', '', '', 'ZO_MODULO_ARTICOLO', ''),
  ('ZO', 'ON_ATTRIB_CONSTRAINTS', 'GEL_1', '', '', 'ZO_MODULO_LUNGHEZZA', ''),
  ('ZO', 'ON_ATTRIB_ONLYIF', 'GEM2', '', '', 'ZO_SE_MODULO', ''),
  ('ZO', 'ON_ATTRIB_CONSTRAINTS', 'GEC_2', '', '', 'ZO_MODULO_ARTICOLO', ''),
  ('ZO', 'ON_ATTRIB_CONSTRAINTS', 'GEL_2', '', '', 'ZO_MODULO_LUNGHEZZA', ''),
  ('ZO', 'ON_ATTRIB_ONLYIF', 'GEM3', '', '', 'ZO_SE_MODULO', ''),
  ('ZO', 'ON_ATTRIB_CONSTRAINTS', 'GEC_3', '', '', 'ZO_MODULO_ARTICOLO', ''),
  ('ZO', 'ON_ATTRIB_CONSTRAINTS', 'GEL_3', '', '', 'ZO_MODULO_LUNGHEZZA', ''),
  ('ZO', 'ON_ATTRIB_ONLYIF', 'GEM4', '', '', 'ZO_SE_MODULO', ''),
  ('ZO', 'ON_ATTRIB_CONSTRAINTS', 'GEC_4', '', '', 'ZO_MODULO_ARTICOLO', ''),
  ('ZO', 'ON_ATTRIB_CONSTRAINTS', 'GEL_4', '', '', 'ZO_MODULO_LUNGHEZZA', ''),
  ('ZO', 'ON_ATTRIB_ONLYIF', 'GEM5', '', '', 'ZO_SE_MODULO', ''),
  ('ZO', 'ON_ATTRIB_CONSTRAINTS', 'GEC_5', '', '', 'ZO_MODULO_ARTICOLO', ''),
  ('ZO', 'ON_ATTRIB_CONSTRAINTS', 'GEL_5', '', '', 'ZO_MODULO_LUNGHEZZA', ''),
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
(defun zo-modules-of (wanted / found best)
  (setq found (LV_Combine wanted 2 0 0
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
(defun zo-modules () (zo-modules-of (atof LUNGHEZZA)))
(defun zo-offset (modules k / x i)
  (setq x 0.0 i 1)
  (while (< i k) (setq x (+ x (nth (1- i) modules)) i (1+ i)))
  x)
(defun zo-total (modules / x) (setq x 0.0) (foreach l modules (setq x (+ x l))) x)
(defun zo-built-length (wanted / modules)
  (setq modules (zo-modules-of wanted))
  (if modules (zo-total modules) wanted))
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
(defun zo-module-length (name / modules k)
  (setq modules (zo-modules) k (zo-slot name))
  (if (and modules (<= k (length modules))) (nth (1- k) modules) nil))
(defun zo-boards (/ modules) (setq modules (zo-modules)) (if modules (/ (zo-total modules) 280.0) 0.0))
(defun zo-rounded (x) (itoa (fix (+ x 0.5))))
(defun zo-figure (x) (LV_FormatFloat "0.##" x))
(defun zo-per-board (values / i)
  (setq i (zo-index SORGENTE (list "LED830" "LED840" "LED830HO" "LED840HO")))
  (if (> i 0) (* (zo-boards) (nth (1- i) values)) 0.0))
(defun zo-power (watts losses / lamps)
  (setq lamps (zo-per-board watts))
  (if (> lamps 0) (+ lamps (* (length (zo-modules)) losses)) 0.0))
(defun zo-explain-refusal (current allowed message)
  (if (and (not allowed) (= VALUE$ current)) (showmessage (LV_Trad message))))
(defun zo-tuple (/ optic source)
  (setq optic (zo-index OTTICA (list "OPAL" "MPR" "DARK" "WW"))
        source (zo-index SORGENTE (list "LED830" "LED840" "LED830HO" "LED840HO")))
  (if (and (> optic 0) (> source 0))
    (list (+ (* (1- optic) 4) source)
          (nth (1- optic) (list "ZD-COS" "ZD-BAT" "ZD-NB40" "ZD-WW"))
          (nth (1- source) (list 0.95 1 1.4 1.5)))
    nil))', ''),
  ('*', 'LV_FORMULA', 'ZO_SEMPRE', '', '', 'T', ''),
  ('*', 'LV_FORMULA', 'ZO_SE_MODULO', '', '', '(zo-module-length ATTRIB$)', ''),
  ('*', 'LV_FORMULA', 'ZO_MODULO_LUNGHEZZA', '', '', '(setq DEFAULT$ (if (zo-module-length ATTRIB$) (zo-rounded (zo-module-length ATTRIB$)) "0"))
T', ''),
  ('*', 'LV_FORMULA', 'ZO_MODULO_ARTICOLO', '', '', '(setq DEFAULT$ (if (zo-module-length ATTRIB$) (zo-code "P" (zo-len4 (zo-module-length ATTRIB$))) "0"))
T', ''),
  ('*', 'LV_FORMULA', 'ZO_POTENZA', '', '', '(setq DEFAULT$ (zo-figure (zo-power (list 5 5 7.5 7.5) 0.5)))
T', ''),
  ('*', 'LV_FORMULA', 'ZO_FLUSSO', '', '', '(setq DEFAULT$ (zo-rounded (zo-per-board (list 700 740 1000 1060))))
T', ''),
  ('*', 'LV_FORMULA', 'ZO_SE_SOSPESO', '', '', '(= MONTAGGIO "SOSP")', ''),
  ('*', 'LV_FORMULA', 'ZO_SE_PARETE', '', '', '(= MONTAGGIO "PARETE")', ''),
  ('*', 'LV_FORMULA', 'ZO_VINCOLI_LUNGHEZZA', '', '', '(setq MIN$ (car (zo-limits)) MAX$ (cadr (zo-limits)))
(cond ((< (atof VALUE$) MIN$) (setq DEFAULT$ (itoa MIN$) GEN_LOOP_ENGINE$ T))
      ((> (atof VALUE$) MAX$) (setq DEFAULT$ (itoa MAX$) GEN_LOOP_ENGINE$ T))
      ((/= (zo-built-length (atof VALUE$)) (atof VALUE$))
       (setq DEFAULT$ (zo-rounded (zo-built-length (atof VALUE$))) GEN_LOOP_ENGINE$ T)
       (showmessage (LV_StringReplace (LV_Trad 205104) "%1" DEFAULT$))))
T', ''),
  ('*', 'LV_FORMULA', 'ZO_VINCOLI_OTTICA', '', '', '(setq ON$ (if (= MONTAGGIO "PARETE") (list "OPAL" "MPR" "DARK" "WW") (list "OPAL" "MPR" "DARK")))
(zo-explain-refusal OTTICA (member VALUE$ ON$) 205101)
T', ''),
  ('*', 'LV_FORMULA', 'ZO_VINCOLI_SORGENTE', '', '', '(setq OFF$ (if (= LINEA "ZO35") (list "LED830HO" "LED840HO") (list "NESSUNO")))
(zo-explain-refusal SORGENTE (not (member VALUE$ OFF$)) 205102)
T', ''),
  ('*', 'LV_FORMULA', 'ZO_VINCOLI_ALIMENTATORE', '', '', '(setq ON$ (if (= LINEA "ZO35") (list "ONOFF" "DALI") (list "ONOFF" "DALI" "DALIEM")))
(setq DESCRIPTION$ (list "ON/OFF" "DALI" "DALI EM 3h"))
(zo-explain-refusal ALIMENTATORE (member VALUE$ ON$) 205103)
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

INSERT INTO CORPI (Corpo, "Descrizione italiano", "Descrizione inglese", "Descrizione tedesco", "Descrizione francese", "Descrizione spagnolo") VALUES
  ('ZO35', 'Zo 35 profilo in alluminio 35x50', 'Zo 35 aluminium profile 35x50', 'Zo 35 Aluminiumprofil 35x50', 'Zo 35 profilé aluminium 35x50', 'Zo 35 perfil de aluminio 35x50'),
  ('ZO50', 'Zo 50 profilo in alluminio 50x70', 'Zo 50 aluminium profile 50x70', 'Zo 50 Aluminiumprofil 50x70', 'Zo 50 profilé aluminium 50x70', 'Zo 50 perfil de aluminio 50x70'),
  ('ZO70', 'Zo 70 profilo in alluminio 70x90', 'Zo 70 aluminium profile 70x90', 'Zo 70 Aluminiumprofil 70x90', 'Zo 70 profilé aluminium 70x90', 'Zo 70 perfil de aluminio 70x90'),
  ('SOSP', 'Versione a sospensione', 'Suspended version', 'Pendelversion', 'Version suspendue', 'Versión suspendida'),
  ('PLAF', 'Versione a plafone', 'Surface-mounted version', 'Anbauversion', 'Version plafonnier', 'Versión de superficie'),
  ('PARETE', 'Versione a parete', 'Wall-mounted version', 'Wandversion', 'Version murale', 'Versión de pared'),
  ('INCASSO', 'Versione da incasso', 'Recessed version', 'Einbauversion', 'Version encastrée', 'Versión empotrada'),
  ('OPAL', 'Diffusore opale', 'Opal diffuser', 'Opaler Diffusor', 'Diffuseur opale', 'Difusor opal'),
  ('MPR', 'Diffusore microprismatico', 'Microprismatic diffuser', 'Mikroprismatischer Diffusor', 'Diffuseur microprismatique', 'Difusor microprismático'),
  ('DARK', 'Ottica dark-light', 'Dark-light optic', 'Dark-Light-Optik', 'Optique dark-light', 'Óptica dark-light'),
  ('WW', 'Ottica wall-washer asimmetrica (solo a parete)', 'Asymmetric wall-washer optic (wall only)', 'Asymmetrische Wandfluter-Optik (nur an der Wand)', 'Optique wall-washer asymétrique (murale)', 'Óptica bañador de pared asimétrica (solo en pared)'),
  ('ONOFF', 'Alimentatore on/off', 'On/off driver', 'Betriebsgerät Ein/Aus', 'Driver on/off', 'Driver on/off'),
  ('DALI', 'Alimentatore DALI dimmerabile', 'Dimmable DALI driver', 'Dimmbares DALI-Betriebsgerät', 'Driver DALI gradable', 'Driver DALI regulable'),
  ('DALIEM', 'DALI con kit emergenza 3 h (Zo 50 e Zo 70)', 'DALI with 3 h emergency kit (Zo 50 and Zo 70)', 'DALI mit 3-h-Notlichtset (Zo 50 und Zo 70)', 'DALI avec kit de secours 3 h (Zo 50 et Zo 70)', 'DALI con kit de emergencia 3 h (Zo 50 y Zo 70)'),
  ('ZOGEN', 'Sistema Zo: profilo in alluminio con moduli LED', 'Zo system: aluminium profile with LED modules', 'Zo-System: Aluminiumprofil mit LED-Modulen', 'Système Zo : profilé aluminium à modules LED', 'Sistema Zo: perfil de aluminio con módulos LED'),
  ('ZOLATI', 'Apparecchio lineare, un lato', 'Linear luminaire, one side', 'Lineare Leuchte, eine Seite', 'Luminaire linéaire, un côté', 'Luminaria lineal, un lado'),
  ('LATO1', 'Lato unico, dalla testata iniziale a quella finale', 'The only side, from end cap to end cap', 'Einzige Seite, von Endkappe zu Endkappe', 'Côté unique, d''embout à embout', 'Lado único, de tapa a tapa'),
  ('LINEARE', 'Tratto rettilineo', 'Straight run', 'Gerader Verlauf', 'Tronçon droit', 'Tramo recto'),
  ('ZOMODULI', 'Note di montaggio: il profilo è diviso in moduli standard', 'Notes on mounting: the profile is cut into standard modules', 'Hinweise zur Montage: das Profil ist in Standardmodule geteilt', 'Remarques de montage : le profilé est divisé en modules standard', 'Notas de montaje: el perfil se divide en módulos estándar'),
  ('MODULO', 'Modulo del profilo con ottica e scheda LED', 'Profile module with optic and LED board', 'Profilmodul mit Optik und LED-Platine', 'Module de profilé avec optique et carte LED', 'Módulo de perfil con óptica y placa LED'),
  ('MODSTD', 'Modulo standard', 'Standard module', 'Standardmodul', 'Module standard', 'Módulo estándar'),
  ('ZODATI', 'Potenza e flusso dell''apparecchio', 'Power and flux of the luminaire', 'Leistung und Lichtstrom der Leuchte', 'Puissance et flux du luminaire', 'Potencia y flujo de la luminaria'),
  ('ZOACC', 'Accessori di montaggio del sistema Zo', 'Mounting accessories of the Zo system', 'Montagezubehör des Zo-Systems', 'Accessoires de montage du système Zo', 'Accesorios de montaje del sistema Zo'),
  ('LED', 'Scheda LED standard', 'Standard LED board', 'Standard-LED-Platine', 'Carte LED standard', 'Placa LED estándar'),
  ('LEDMOD', 'Modulo LED ad alto flusso, sostituibile', 'Replaceable high-output LED module', 'Austauschbares LED-Modul mit hohem Lichtstrom', 'Module LED haut flux remplaçable', 'Módulo LED de alto flujo reemplazable'),
  ('KS1500', 'Kit sospensione 1,5 m', 'Suspension kit 1.5 m', 'Pendelset 1,5 m', 'Kit de suspension 1,5 m', 'Kit de suspensión 1,5 m'),
  ('KS3000', 'Kit sospensione 3 m', 'Suspension kit 3 m', 'Pendelset 3 m', 'Kit de suspension 3 m', 'Kit de suspensión 3 m'),
  ('TPS', 'Testate standard', 'Standard end caps', 'Standard-Endkappen', 'Embouts standard', 'Tapas estándar'),
  ('TPC', 'Testate con pressacavo', 'End caps with cable gland', 'Endkappen mit Kabelverschraubung', 'Embouts avec presse-étoupe', 'Tapas con prensaestopas'),
  ('ST1', 'Staffa a parete orientabile', 'Adjustable wall bracket', 'Schwenkbarer Wandhalter', 'Support mural orientable', 'Soporte de pared orientable'),
  ('ZP35056', 'Zo 35 - Profilo 560 mm', 'Zo 35 - Profile 560 mm', 'Zo 35 - Profil 560 mm', 'Zo 35 - Profilé 560 mm', 'Zo 35 - Perfil 560 mm'),
  ('ZF35056', 'Zo 35 - Cornice da incasso 560 mm', 'Zo 35 - Recessed frame 560 mm', 'Zo 35 - Einbaurahmen 560 mm', 'Zo 35 - Cadre d''encastrement 560 mm', 'Zo 35 - Marco de empotrar 560 mm'),
  ('ZO35O056', 'Zo 35 - Diffusore opale 560 mm', 'Zo 35 - Opal diffuser 560 mm', 'Zo 35 - Opaler Diffusor 560 mm', 'Zo 35 - Diffuseur opale 560 mm', 'Zo 35 - Difusor opal 560 mm'),
  ('ZO35M056', 'Zo 35 - Diffusore microprismatico 560 mm', 'Zo 35 - Microprismatic diffuser 560 mm', 'Zo 35 - Mikroprismatischer Diffusor 560 mm', 'Zo 35 - Diffuseur microprismatique 560 mm', 'Zo 35 - Difusor microprismático 560 mm'),
  ('ZO35D056', 'Zo 35 - Ottica dark-light 560 mm', 'Zo 35 - Dark-light optic 560 mm', 'Zo 35 - Dark-Light-Optik 560 mm', 'Zo 35 - Optique dark-light 560 mm', 'Zo 35 - Óptica dark-light 560 mm'),
  ('ZO35W056', 'Zo 35 - Ottica wall-washer asimmetrica (solo a parete) 560 mm', 'Zo 35 - Asymmetric wall-washer optic (wall only) 560 mm', 'Zo 35 - Asymmetrische Wandfluter-Optik (nur an der Wand) 560 mm', 'Zo 35 - Optique wall-washer asymétrique (murale) 560 mm', 'Zo 35 - Óptica bañador de pared asimétrica (solo en pared) 560 mm'),
  ('ZL35830056', 'Zo 35 - Scheda LED 3000 K 560 mm', 'Zo 35 - LED board 3000 K 560 mm', 'Zo 35 - LED-Platine 3000 K 560 mm', 'Zo 35 - Carte LED 3000 K 560 mm', 'Zo 35 - Placa LED 3000 K 560 mm'),
  ('ZL35840056', 'Zo 35 - Scheda LED 4000 K 560 mm', 'Zo 35 - LED board 4000 K 560 mm', 'Zo 35 - LED-Platine 4000 K 560 mm', 'Zo 35 - Carte LED 4000 K 560 mm', 'Zo 35 - Placa LED 4000 K 560 mm'),
  ('ZP35084', 'Zo 35 - Profilo 840 mm', 'Zo 35 - Profile 840 mm', 'Zo 35 - Profil 840 mm', 'Zo 35 - Profilé 840 mm', 'Zo 35 - Perfil 840 mm'),
  ('ZF35084', 'Zo 35 - Cornice da incasso 840 mm', 'Zo 35 - Recessed frame 840 mm', 'Zo 35 - Einbaurahmen 840 mm', 'Zo 35 - Cadre d''encastrement 840 mm', 'Zo 35 - Marco de empotrar 840 mm'),
  ('ZO35O084', 'Zo 35 - Diffusore opale 840 mm', 'Zo 35 - Opal diffuser 840 mm', 'Zo 35 - Opaler Diffusor 840 mm', 'Zo 35 - Diffuseur opale 840 mm', 'Zo 35 - Difusor opal 840 mm'),
  ('ZO35M084', 'Zo 35 - Diffusore microprismatico 840 mm', 'Zo 35 - Microprismatic diffuser 840 mm', 'Zo 35 - Mikroprismatischer Diffusor 840 mm', 'Zo 35 - Diffuseur microprismatique 840 mm', 'Zo 35 - Difusor microprismático 840 mm'),
  ('ZO35D084', 'Zo 35 - Ottica dark-light 840 mm', 'Zo 35 - Dark-light optic 840 mm', 'Zo 35 - Dark-Light-Optik 840 mm', 'Zo 35 - Optique dark-light 840 mm', 'Zo 35 - Óptica dark-light 840 mm'),
  ('ZO35W084', 'Zo 35 - Ottica wall-washer asimmetrica (solo a parete) 840 mm', 'Zo 35 - Asymmetric wall-washer optic (wall only) 840 mm', 'Zo 35 - Asymmetrische Wandfluter-Optik (nur an der Wand) 840 mm', 'Zo 35 - Optique wall-washer asymétrique (murale) 840 mm', 'Zo 35 - Óptica bañador de pared asimétrica (solo en pared) 840 mm'),
  ('ZL35830084', 'Zo 35 - Scheda LED 3000 K 840 mm', 'Zo 35 - LED board 3000 K 840 mm', 'Zo 35 - LED-Platine 3000 K 840 mm', 'Zo 35 - Carte LED 3000 K 840 mm', 'Zo 35 - Placa LED 3000 K 840 mm'),
  ('ZL35840084', 'Zo 35 - Scheda LED 4000 K 840 mm', 'Zo 35 - LED board 4000 K 840 mm', 'Zo 35 - LED-Platine 4000 K 840 mm', 'Zo 35 - Carte LED 4000 K 840 mm', 'Zo 35 - Placa LED 4000 K 840 mm'),
  ('ZP35112', 'Zo 35 - Profilo 1120 mm', 'Zo 35 - Profile 1120 mm', 'Zo 35 - Profil 1120 mm', 'Zo 35 - Profilé 1120 mm', 'Zo 35 - Perfil 1120 mm'),
  ('ZF35112', 'Zo 35 - Cornice da incasso 1120 mm', 'Zo 35 - Recessed frame 1120 mm', 'Zo 35 - Einbaurahmen 1120 mm', 'Zo 35 - Cadre d''encastrement 1120 mm', 'Zo 35 - Marco de empotrar 1120 mm'),
  ('ZO35O112', 'Zo 35 - Diffusore opale 1120 mm', 'Zo 35 - Opal diffuser 1120 mm', 'Zo 35 - Opaler Diffusor 1120 mm', 'Zo 35 - Diffuseur opale 1120 mm', 'Zo 35 - Difusor opal 1120 mm'),
  ('ZO35M112', 'Zo 35 - Diffusore microprismatico 1120 mm', 'Zo 35 - Microprismatic diffuser 1120 mm', 'Zo 35 - Mikroprismatischer Diffusor 1120 mm', 'Zo 35 - Diffuseur microprismatique 1120 mm', 'Zo 35 - Difusor microprismático 1120 mm'),
  ('ZO35D112', 'Zo 35 - Ottica dark-light 1120 mm', 'Zo 35 - Dark-light optic 1120 mm', 'Zo 35 - Dark-Light-Optik 1120 mm', 'Zo 35 - Optique dark-light 1120 mm', 'Zo 35 - Óptica dark-light 1120 mm'),
  ('ZO35W112', 'Zo 35 - Ottica wall-washer asimmetrica (solo a parete) 1120 mm', 'Zo 35 - Asymmetric wall-washer optic (wall only) 1120 mm', 'Zo 35 - Asymmetrische Wandfluter-Optik (nur an der Wand) 1120 mm', 'Zo 35 - Optique wall-washer asymétrique (murale) 1120 mm', 'Zo 35 - Óptica bañador de pared asimétrica (solo en pared) 1120 mm'),
  ('ZL35830112', 'Zo 35 - Scheda LED 3000 K 1120 mm', 'Zo 35 - LED board 3000 K 1120 mm', 'Zo 35 - LED-Platine 3000 K 1120 mm', 'Zo 35 - Carte LED 3000 K 1120 mm', 'Zo 35 - Placa LED 3000 K 1120 mm'),
  ('ZL35840112', 'Zo 35 - Scheda LED 4000 K 1120 mm', 'Zo 35 - LED board 4000 K 1120 mm', 'Zo 35 - LED-Platine 4000 K 1120 mm', 'Zo 35 - Carte LED 4000 K 1120 mm', 'Zo 35 - Placa LED 4000 K 1120 mm'),
  ('ZP35140', 'Zo 35 - Profilo 1400 mm', 'Zo 35 - Profile 1400 mm', 'Zo 35 - Profil 1400 mm', 'Zo 35 - Profilé 1400 mm', 'Zo 35 - Perfil 1400 mm'),
  ('ZF35140', 'Zo 35 - Cornice da incasso 1400 mm', 'Zo 35 - Recessed frame 1400 mm', 'Zo 35 - Einbaurahmen 1400 mm', 'Zo 35 - Cadre d''encastrement 1400 mm', 'Zo 35 - Marco de empotrar 1400 mm'),
  ('ZO35O140', 'Zo 35 - Diffusore opale 1400 mm', 'Zo 35 - Opal diffuser 1400 mm', 'Zo 35 - Opaler Diffusor 1400 mm', 'Zo 35 - Diffuseur opale 1400 mm', 'Zo 35 - Difusor opal 1400 mm'),
  ('ZO35M140', 'Zo 35 - Diffusore microprismatico 1400 mm', 'Zo 35 - Microprismatic diffuser 1400 mm', 'Zo 35 - Mikroprismatischer Diffusor 1400 mm', 'Zo 35 - Diffuseur microprismatique 1400 mm', 'Zo 35 - Difusor microprismático 1400 mm'),
  ('ZO35D140', 'Zo 35 - Ottica dark-light 1400 mm', 'Zo 35 - Dark-light optic 1400 mm', 'Zo 35 - Dark-Light-Optik 1400 mm', 'Zo 35 - Optique dark-light 1400 mm', 'Zo 35 - Óptica dark-light 1400 mm'),
  ('ZO35W140', 'Zo 35 - Ottica wall-washer asimmetrica (solo a parete) 1400 mm', 'Zo 35 - Asymmetric wall-washer optic (wall only) 1400 mm', 'Zo 35 - Asymmetrische Wandfluter-Optik (nur an der Wand) 1400 mm', 'Zo 35 - Optique wall-washer asymétrique (murale) 1400 mm', 'Zo 35 - Óptica bañador de pared asimétrica (solo en pared) 1400 mm'),
  ('ZL35830140', 'Zo 35 - Scheda LED 3000 K 1400 mm', 'Zo 35 - LED board 3000 K 1400 mm', 'Zo 35 - LED-Platine 3000 K 1400 mm', 'Zo 35 - Carte LED 3000 K 1400 mm', 'Zo 35 - Placa LED 3000 K 1400 mm'),
  ('ZL35840140', 'Zo 35 - Scheda LED 4000 K 1400 mm', 'Zo 35 - LED board 4000 K 1400 mm', 'Zo 35 - LED-Platine 4000 K 1400 mm', 'Zo 35 - Carte LED 4000 K 1400 mm', 'Zo 35 - Placa LED 4000 K 1400 mm'),
  ('ZF35END', 'Zo 35 - Testata cornice da incasso', 'Zo 35 - Recessed frame end', 'Zo 35 - Einbaurahmen-Stirnseite', 'Zo 35 - Embout de cadre', 'Zo 35 - Cabecero de marco'),
  ('ZT35S', 'Zo 35 - Testate standard', 'Zo 35 - Standard end caps', 'Zo 35 - Standard-Endkappen', 'Zo 35 - Embouts standard', 'Zo 35 - Tapas estándar'),
  ('ZT35C', 'Zo 35 - Testate con pressacavo', 'Zo 35 - End caps with cable gland', 'Zo 35 - Endkappen mit Kabelverschraubung', 'Zo 35 - Embouts avec presse-étoupe', 'Zo 35 - Tapas con prensaestopas'),
  ('ZKS1500', 'Zo - Kit sospensione 1,5 m', 'Zo - Suspension kit 1.5 m', 'Zo - Pendelset 1,5 m', 'Zo - Kit de suspension 1,5 m', 'Zo - Kit de suspensión 1,5 m'),
  ('ZKS3000', 'Zo - Kit sospensione 3 m', 'Zo - Suspension kit 3 m', 'Zo - Pendelset 3 m', 'Zo - Kit de suspension 3 m', 'Zo - Kit de suspensión 3 m'),
  ('ZB35', 'Zo 35 - Staffa a parete orientabile', 'Zo 35 - Adjustable wall bracket', 'Zo 35 - Schwenkbarer Wandhalter', 'Zo 35 - Support mural orientable', 'Zo 35 - Soporte de pared orientable'),
  ('ZP50056', 'Zo 50 - Profilo 560 mm', 'Zo 50 - Profile 560 mm', 'Zo 50 - Profil 560 mm', 'Zo 50 - Profilé 560 mm', 'Zo 50 - Perfil 560 mm'),
  ('ZF50056', 'Zo 50 - Cornice da incasso 560 mm', 'Zo 50 - Recessed frame 560 mm', 'Zo 50 - Einbaurahmen 560 mm', 'Zo 50 - Cadre d''encastrement 560 mm', 'Zo 50 - Marco de empotrar 560 mm'),
  ('ZO50O056', 'Zo 50 - Diffusore opale 560 mm', 'Zo 50 - Opal diffuser 560 mm', 'Zo 50 - Opaler Diffusor 560 mm', 'Zo 50 - Diffuseur opale 560 mm', 'Zo 50 - Difusor opal 560 mm'),
  ('ZO50M056', 'Zo 50 - Diffusore microprismatico 560 mm', 'Zo 50 - Microprismatic diffuser 560 mm', 'Zo 50 - Mikroprismatischer Diffusor 560 mm', 'Zo 50 - Diffuseur microprismatique 560 mm', 'Zo 50 - Difusor microprismático 560 mm'),
  ('ZO50D056', 'Zo 50 - Ottica dark-light 560 mm', 'Zo 50 - Dark-light optic 560 mm', 'Zo 50 - Dark-Light-Optik 560 mm', 'Zo 50 - Optique dark-light 560 mm', 'Zo 50 - Óptica dark-light 560 mm'),
  ('ZO50W056', 'Zo 50 - Ottica wall-washer asimmetrica (solo a parete) 560 mm', 'Zo 50 - Asymmetric wall-washer optic (wall only) 560 mm', 'Zo 50 - Asymmetrische Wandfluter-Optik (nur an der Wand) 560 mm', 'Zo 50 - Optique wall-washer asymétrique (murale) 560 mm', 'Zo 50 - Óptica bañador de pared asimétrica (solo en pared) 560 mm'),
  ('ZL50830056', 'Zo 50 - Scheda LED 3000 K 560 mm', 'Zo 50 - LED board 3000 K 560 mm', 'Zo 50 - LED-Platine 3000 K 560 mm', 'Zo 50 - Carte LED 3000 K 560 mm', 'Zo 50 - Placa LED 3000 K 560 mm'),
  ('ZL50840056', 'Zo 50 - Scheda LED 4000 K 560 mm', 'Zo 50 - LED board 4000 K 560 mm', 'Zo 50 - LED-Platine 4000 K 560 mm', 'Zo 50 - Carte LED 4000 K 560 mm', 'Zo 50 - Placa LED 4000 K 560 mm'),
  ('ZL50830HO056', 'Zo 50 - Scheda LED 3000 K alta emissione 560 mm', 'Zo 50 - LED board 3000 K high output 560 mm', 'Zo 50 - LED-Platine 3000 K hohe Leistung 560 mm', 'Zo 50 - Carte LED 3000 K haute puissance 560 mm', 'Zo 50 - Placa LED 3000 K alta potencia 560 mm'),
  ('ZL50840HO056', 'Zo 50 - Scheda LED 4000 K alta emissione 560 mm', 'Zo 50 - LED board 4000 K high output 560 mm', 'Zo 50 - LED-Platine 4000 K hohe Leistung 560 mm', 'Zo 50 - Carte LED 4000 K haute puissance 560 mm', 'Zo 50 - Placa LED 4000 K alta potencia 560 mm'),
  ('ZP50084', 'Zo 50 - Profilo 840 mm', 'Zo 50 - Profile 840 mm', 'Zo 50 - Profil 840 mm', 'Zo 50 - Profilé 840 mm', 'Zo 50 - Perfil 840 mm'),
  ('ZF50084', 'Zo 50 - Cornice da incasso 840 mm', 'Zo 50 - Recessed frame 840 mm', 'Zo 50 - Einbaurahmen 840 mm', 'Zo 50 - Cadre d''encastrement 840 mm', 'Zo 50 - Marco de empotrar 840 mm'),
  ('ZO50O084', 'Zo 50 - Diffusore opale 840 mm', 'Zo 50 - Opal diffuser 840 mm', 'Zo 50 - Opaler Diffusor 840 mm', 'Zo 50 - Diffuseur opale 840 mm', 'Zo 50 - Difusor opal 840 mm'),
  ('ZO50M084', 'Zo 50 - Diffusore microprismatico 840 mm', 'Zo 50 - Microprismatic diffuser 840 mm', 'Zo 50 - Mikroprismatischer Diffusor 840 mm', 'Zo 50 - Diffuseur microprismatique 840 mm', 'Zo 50 - Difusor microprismático 840 mm'),
  ('ZO50D084', 'Zo 50 - Ottica dark-light 840 mm', 'Zo 50 - Dark-light optic 840 mm', 'Zo 50 - Dark-Light-Optik 840 mm', 'Zo 50 - Optique dark-light 840 mm', 'Zo 50 - Óptica dark-light 840 mm'),
  ('ZO50W084', 'Zo 50 - Ottica wall-washer asimmetrica (solo a parete) 840 mm', 'Zo 50 - Asymmetric wall-washer optic (wall only) 840 mm', 'Zo 50 - Asymmetrische Wandfluter-Optik (nur an der Wand) 840 mm', 'Zo 50 - Optique wall-washer asymétrique (murale) 840 mm', 'Zo 50 - Óptica bañador de pared asimétrica (solo en pared) 840 mm'),
  ('ZL50830084', 'Zo 50 - Scheda LED 3000 K 840 mm', 'Zo 50 - LED board 3000 K 840 mm', 'Zo 50 - LED-Platine 3000 K 840 mm', 'Zo 50 - Carte LED 3000 K 840 mm', 'Zo 50 - Placa LED 3000 K 840 mm'),
  ('ZL50840084', 'Zo 50 - Scheda LED 4000 K 840 mm', 'Zo 50 - LED board 4000 K 840 mm', 'Zo 50 - LED-Platine 4000 K 840 mm', 'Zo 50 - Carte LED 4000 K 840 mm', 'Zo 50 - Placa LED 4000 K 840 mm'),
  ('ZL50830HO084', 'Zo 50 - Scheda LED 3000 K alta emissione 840 mm', 'Zo 50 - LED board 3000 K high output 840 mm', 'Zo 50 - LED-Platine 3000 K hohe Leistung 840 mm', 'Zo 50 - Carte LED 3000 K haute puissance 840 mm', 'Zo 50 - Placa LED 3000 K alta potencia 840 mm'),
  ('ZL50840HO084', 'Zo 50 - Scheda LED 4000 K alta emissione 840 mm', 'Zo 50 - LED board 4000 K high output 840 mm', 'Zo 50 - LED-Platine 4000 K hohe Leistung 840 mm', 'Zo 50 - Carte LED 4000 K haute puissance 840 mm', 'Zo 50 - Placa LED 4000 K alta potencia 840 mm'),
  ('ZP50112', 'Zo 50 - Profilo 1120 mm', 'Zo 50 - Profile 1120 mm', 'Zo 50 - Profil 1120 mm', 'Zo 50 - Profilé 1120 mm', 'Zo 50 - Perfil 1120 mm'),
  ('ZF50112', 'Zo 50 - Cornice da incasso 1120 mm', 'Zo 50 - Recessed frame 1120 mm', 'Zo 50 - Einbaurahmen 1120 mm', 'Zo 50 - Cadre d''encastrement 1120 mm', 'Zo 50 - Marco de empotrar 1120 mm'),
  ('ZO50O112', 'Zo 50 - Diffusore opale 1120 mm', 'Zo 50 - Opal diffuser 1120 mm', 'Zo 50 - Opaler Diffusor 1120 mm', 'Zo 50 - Diffuseur opale 1120 mm', 'Zo 50 - Difusor opal 1120 mm'),
  ('ZO50M112', 'Zo 50 - Diffusore microprismatico 1120 mm', 'Zo 50 - Microprismatic diffuser 1120 mm', 'Zo 50 - Mikroprismatischer Diffusor 1120 mm', 'Zo 50 - Diffuseur microprismatique 1120 mm', 'Zo 50 - Difusor microprismático 1120 mm'),
  ('ZO50D112', 'Zo 50 - Ottica dark-light 1120 mm', 'Zo 50 - Dark-light optic 1120 mm', 'Zo 50 - Dark-Light-Optik 1120 mm', 'Zo 50 - Optique dark-light 1120 mm', 'Zo 50 - Óptica dark-light 1120 mm'),
  ('ZO50W112', 'Zo 50 - Ottica wall-washer asimmetrica (solo a parete) 1120 mm', 'Zo 50 - Asymmetric wall-washer optic (wall only) 1120 mm', 'Zo 50 - Asymmetrische Wandfluter-Optik (nur an der Wand) 1120 mm', 'Zo 50 - Optique wall-washer asymétrique (murale) 1120 mm', 'Zo 50 - Óptica bañador de pared asimétrica (solo en pared) 1120 mm'),
  ('ZL50830112', 'Zo 50 - Scheda LED 3000 K 1120 mm', 'Zo 50 - LED board 3000 K 1120 mm', 'Zo 50 - LED-Platine 3000 K 1120 mm', 'Zo 50 - Carte LED 3000 K 1120 mm', 'Zo 50 - Placa LED 3000 K 1120 mm'),
  ('ZL50840112', 'Zo 50 - Scheda LED 4000 K 1120 mm', 'Zo 50 - LED board 4000 K 1120 mm', 'Zo 50 - LED-Platine 4000 K 1120 mm', 'Zo 50 - Carte LED 4000 K 1120 mm', 'Zo 50 - Placa LED 4000 K 1120 mm'),
  ('ZL50830HO112', 'Zo 50 - Scheda LED 3000 K alta emissione 1120 mm', 'Zo 50 - LED board 3000 K high output 1120 mm', 'Zo 50 - LED-Platine 3000 K hohe Leistung 1120 mm', 'Zo 50 - Carte LED 3000 K haute puissance 1120 mm', 'Zo 50 - Placa LED 3000 K alta potencia 1120 mm'),
  ('ZL50840HO112', 'Zo 50 - Scheda LED 4000 K alta emissione 1120 mm', 'Zo 50 - LED board 4000 K high output 1120 mm', 'Zo 50 - LED-Platine 4000 K hohe Leistung 1120 mm', 'Zo 50 - Carte LED 4000 K haute puissance 1120 mm', 'Zo 50 - Placa LED 4000 K alta potencia 1120 mm'),
  ('ZP50140', 'Zo 50 - Profilo 1400 mm', 'Zo 50 - Profile 1400 mm', 'Zo 50 - Profil 1400 mm', 'Zo 50 - Profilé 1400 mm', 'Zo 50 - Perfil 1400 mm'),
  ('ZF50140', 'Zo 50 - Cornice da incasso 1400 mm', 'Zo 50 - Recessed frame 1400 mm', 'Zo 50 - Einbaurahmen 1400 mm', 'Zo 50 - Cadre d''encastrement 1400 mm', 'Zo 50 - Marco de empotrar 1400 mm'),
  ('ZO50O140', 'Zo 50 - Diffusore opale 1400 mm', 'Zo 50 - Opal diffuser 1400 mm', 'Zo 50 - Opaler Diffusor 1400 mm', 'Zo 50 - Diffuseur opale 1400 mm', 'Zo 50 - Difusor opal 1400 mm'),
  ('ZO50M140', 'Zo 50 - Diffusore microprismatico 1400 mm', 'Zo 50 - Microprismatic diffuser 1400 mm', 'Zo 50 - Mikroprismatischer Diffusor 1400 mm', 'Zo 50 - Diffuseur microprismatique 1400 mm', 'Zo 50 - Difusor microprismático 1400 mm'),
  ('ZO50D140', 'Zo 50 - Ottica dark-light 1400 mm', 'Zo 50 - Dark-light optic 1400 mm', 'Zo 50 - Dark-Light-Optik 1400 mm', 'Zo 50 - Optique dark-light 1400 mm', 'Zo 50 - Óptica dark-light 1400 mm'),
  ('ZO50W140', 'Zo 50 - Ottica wall-washer asimmetrica (solo a parete) 1400 mm', 'Zo 50 - Asymmetric wall-washer optic (wall only) 1400 mm', 'Zo 50 - Asymmetrische Wandfluter-Optik (nur an der Wand) 1400 mm', 'Zo 50 - Optique wall-washer asymétrique (murale) 1400 mm', 'Zo 50 - Óptica bañador de pared asimétrica (solo en pared) 1400 mm'),
  ('ZL50830140', 'Zo 50 - Scheda LED 3000 K 1400 mm', 'Zo 50 - LED board 3000 K 1400 mm', 'Zo 50 - LED-Platine 3000 K 1400 mm', 'Zo 50 - Carte LED 3000 K 1400 mm', 'Zo 50 - Placa LED 3000 K 1400 mm'),
  ('ZL50840140', 'Zo 50 - Scheda LED 4000 K 1400 mm', 'Zo 50 - LED board 4000 K 1400 mm', 'Zo 50 - LED-Platine 4000 K 1400 mm', 'Zo 50 - Carte LED 4000 K 1400 mm', 'Zo 50 - Placa LED 4000 K 1400 mm'),
  ('ZL50830HO140', 'Zo 50 - Scheda LED 3000 K alta emissione 1400 mm', 'Zo 50 - LED board 3000 K high output 1400 mm', 'Zo 50 - LED-Platine 3000 K hohe Leistung 1400 mm', 'Zo 50 - Carte LED 3000 K haute puissance 1400 mm', 'Zo 50 - Placa LED 3000 K alta potencia 1400 mm'),
  ('ZL50840HO140', 'Zo 50 - Scheda LED 4000 K alta emissione 1400 mm', 'Zo 50 - LED board 4000 K high output 1400 mm', 'Zo 50 - LED-Platine 4000 K hohe Leistung 1400 mm', 'Zo 50 - Carte LED 4000 K haute puissance 1400 mm', 'Zo 50 - Placa LED 4000 K alta potencia 1400 mm'),
  ('ZF50END', 'Zo 50 - Testata cornice da incasso', 'Zo 50 - Recessed frame end', 'Zo 50 - Einbaurahmen-Stirnseite', 'Zo 50 - Embout de cadre', 'Zo 50 - Cabecero de marco'),
  ('ZT50S', 'Zo 50 - Testate standard', 'Zo 50 - Standard end caps', 'Zo 50 - Standard-Endkappen', 'Zo 50 - Embouts standard', 'Zo 50 - Tapas estándar'),
  ('ZT50C', 'Zo 50 - Testate con pressacavo', 'Zo 50 - End caps with cable gland', 'Zo 50 - Endkappen mit Kabelverschraubung', 'Zo 50 - Embouts avec presse-étoupe', 'Zo 50 - Tapas con prensaestopas'),
  ('ZB50', 'Zo 50 - Staffa a parete orientabile', 'Zo 50 - Adjustable wall bracket', 'Zo 50 - Schwenkbarer Wandhalter', 'Zo 50 - Support mural orientable', 'Zo 50 - Soporte de pared orientable'),
  ('ZP70056', 'Zo 70 - Profilo 560 mm', 'Zo 70 - Profile 560 mm', 'Zo 70 - Profil 560 mm', 'Zo 70 - Profilé 560 mm', 'Zo 70 - Perfil 560 mm'),
  ('ZF70056', 'Zo 70 - Cornice da incasso 560 mm', 'Zo 70 - Recessed frame 560 mm', 'Zo 70 - Einbaurahmen 560 mm', 'Zo 70 - Cadre d''encastrement 560 mm', 'Zo 70 - Marco de empotrar 560 mm'),
  ('ZO70O056', 'Zo 70 - Diffusore opale 560 mm', 'Zo 70 - Opal diffuser 560 mm', 'Zo 70 - Opaler Diffusor 560 mm', 'Zo 70 - Diffuseur opale 560 mm', 'Zo 70 - Difusor opal 560 mm'),
  ('ZO70M056', 'Zo 70 - Diffusore microprismatico 560 mm', 'Zo 70 - Microprismatic diffuser 560 mm', 'Zo 70 - Mikroprismatischer Diffusor 560 mm', 'Zo 70 - Diffuseur microprismatique 560 mm', 'Zo 70 - Difusor microprismático 560 mm'),
  ('ZO70D056', 'Zo 70 - Ottica dark-light 560 mm', 'Zo 70 - Dark-light optic 560 mm', 'Zo 70 - Dark-Light-Optik 560 mm', 'Zo 70 - Optique dark-light 560 mm', 'Zo 70 - Óptica dark-light 560 mm'),
  ('ZO70W056', 'Zo 70 - Ottica wall-washer asimmetrica (solo a parete) 560 mm', 'Zo 70 - Asymmetric wall-washer optic (wall only) 560 mm', 'Zo 70 - Asymmetrische Wandfluter-Optik (nur an der Wand) 560 mm', 'Zo 70 - Optique wall-washer asymétrique (murale) 560 mm', 'Zo 70 - Óptica bañador de pared asimétrica (solo en pared) 560 mm'),
  ('ZL70830056', 'Zo 70 - Scheda LED 3000 K 560 mm', 'Zo 70 - LED board 3000 K 560 mm', 'Zo 70 - LED-Platine 3000 K 560 mm', 'Zo 70 - Carte LED 3000 K 560 mm', 'Zo 70 - Placa LED 3000 K 560 mm'),
  ('ZL70840056', 'Zo 70 - Scheda LED 4000 K 560 mm', 'Zo 70 - LED board 4000 K 560 mm', 'Zo 70 - LED-Platine 4000 K 560 mm', 'Zo 70 - Carte LED 4000 K 560 mm', 'Zo 70 - Placa LED 4000 K 560 mm'),
  ('ZL70830HO056', 'Zo 70 - Scheda LED 3000 K alta emissione 560 mm', 'Zo 70 - LED board 3000 K high output 560 mm', 'Zo 70 - LED-Platine 3000 K hohe Leistung 560 mm', 'Zo 70 - Carte LED 3000 K haute puissance 560 mm', 'Zo 70 - Placa LED 3000 K alta potencia 560 mm'),
  ('ZL70840HO056', 'Zo 70 - Scheda LED 4000 K alta emissione 560 mm', 'Zo 70 - LED board 4000 K high output 560 mm', 'Zo 70 - LED-Platine 4000 K hohe Leistung 560 mm', 'Zo 70 - Carte LED 4000 K haute puissance 560 mm', 'Zo 70 - Placa LED 4000 K alta potencia 560 mm'),
  ('ZP70084', 'Zo 70 - Profilo 840 mm', 'Zo 70 - Profile 840 mm', 'Zo 70 - Profil 840 mm', 'Zo 70 - Profilé 840 mm', 'Zo 70 - Perfil 840 mm'),
  ('ZF70084', 'Zo 70 - Cornice da incasso 840 mm', 'Zo 70 - Recessed frame 840 mm', 'Zo 70 - Einbaurahmen 840 mm', 'Zo 70 - Cadre d''encastrement 840 mm', 'Zo 70 - Marco de empotrar 840 mm'),
  ('ZO70O084', 'Zo 70 - Diffusore opale 840 mm', 'Zo 70 - Opal diffuser 840 mm', 'Zo 70 - Opaler Diffusor 840 mm', 'Zo 70 - Diffuseur opale 840 mm', 'Zo 70 - Difusor opal 840 mm'),
  ('ZO70M084', 'Zo 70 - Diffusore microprismatico 840 mm', 'Zo 70 - Microprismatic diffuser 840 mm', 'Zo 70 - Mikroprismatischer Diffusor 840 mm', 'Zo 70 - Diffuseur microprismatique 840 mm', 'Zo 70 - Difusor microprismático 840 mm'),
  ('ZO70D084', 'Zo 70 - Ottica dark-light 840 mm', 'Zo 70 - Dark-light optic 840 mm', 'Zo 70 - Dark-Light-Optik 840 mm', 'Zo 70 - Optique dark-light 840 mm', 'Zo 70 - Óptica dark-light 840 mm'),
  ('ZO70W084', 'Zo 70 - Ottica wall-washer asimmetrica (solo a parete) 840 mm', 'Zo 70 - Asymmetric wall-washer optic (wall only) 840 mm', 'Zo 70 - Asymmetrische Wandfluter-Optik (nur an der Wand) 840 mm', 'Zo 70 - Optique wall-washer asymétrique (murale) 840 mm', 'Zo 70 - Óptica bañador de pared asimétrica (solo en pared) 840 mm'),
  ('ZL70830084', 'Zo 70 - Scheda LED 3000 K 840 mm', 'Zo 70 - LED board 3000 K 840 mm', 'Zo 70 - LED-Platine 3000 K 840 mm', 'Zo 70 - Carte LED 3000 K 840 mm', 'Zo 70 - Placa LED 3000 K 840 mm'),
  ('ZL70840084', 'Zo 70 - Scheda LED 4000 K 840 mm', 'Zo 70 - LED board 4000 K 840 mm', 'Zo 70 - LED-Platine 4000 K 840 mm', 'Zo 70 - Carte LED 4000 K 840 mm', 'Zo 70 - Placa LED 4000 K 840 mm'),
  ('ZL70830HO084', 'Zo 70 - Scheda LED 3000 K alta emissione 840 mm', 'Zo 70 - LED board 3000 K high output 840 mm', 'Zo 70 - LED-Platine 3000 K hohe Leistung 840 mm', 'Zo 70 - Carte LED 3000 K haute puissance 840 mm', 'Zo 70 - Placa LED 3000 K alta potencia 840 mm'),
  ('ZL70840HO084', 'Zo 70 - Scheda LED 4000 K alta emissione 840 mm', 'Zo 70 - LED board 4000 K high output 840 mm', 'Zo 70 - LED-Platine 4000 K hohe Leistung 840 mm', 'Zo 70 - Carte LED 4000 K haute puissance 840 mm', 'Zo 70 - Placa LED 4000 K alta potencia 840 mm'),
  ('ZP70112', 'Zo 70 - Profilo 1120 mm', 'Zo 70 - Profile 1120 mm', 'Zo 70 - Profil 1120 mm', 'Zo 70 - Profilé 1120 mm', 'Zo 70 - Perfil 1120 mm'),
  ('ZF70112', 'Zo 70 - Cornice da incasso 1120 mm', 'Zo 70 - Recessed frame 1120 mm', 'Zo 70 - Einbaurahmen 1120 mm', 'Zo 70 - Cadre d''encastrement 1120 mm', 'Zo 70 - Marco de empotrar 1120 mm'),
  ('ZO70O112', 'Zo 70 - Diffusore opale 1120 mm', 'Zo 70 - Opal diffuser 1120 mm', 'Zo 70 - Opaler Diffusor 1120 mm', 'Zo 70 - Diffuseur opale 1120 mm', 'Zo 70 - Difusor opal 1120 mm'),
  ('ZO70M112', 'Zo 70 - Diffusore microprismatico 1120 mm', 'Zo 70 - Microprismatic diffuser 1120 mm', 'Zo 70 - Mikroprismatischer Diffusor 1120 mm', 'Zo 70 - Diffuseur microprismatique 1120 mm', 'Zo 70 - Difusor microprismático 1120 mm'),
  ('ZO70D112', 'Zo 70 - Ottica dark-light 1120 mm', 'Zo 70 - Dark-light optic 1120 mm', 'Zo 70 - Dark-Light-Optik 1120 mm', 'Zo 70 - Optique dark-light 1120 mm', 'Zo 70 - Óptica dark-light 1120 mm'),
  ('ZO70W112', 'Zo 70 - Ottica wall-washer asimmetrica (solo a parete) 1120 mm', 'Zo 70 - Asymmetric wall-washer optic (wall only) 1120 mm', 'Zo 70 - Asymmetrische Wandfluter-Optik (nur an der Wand) 1120 mm', 'Zo 70 - Optique wall-washer asymétrique (murale) 1120 mm', 'Zo 70 - Óptica bañador de pared asimétrica (solo en pared) 1120 mm'),
  ('ZL70830112', 'Zo 70 - Scheda LED 3000 K 1120 mm', 'Zo 70 - LED board 3000 K 1120 mm', 'Zo 70 - LED-Platine 3000 K 1120 mm', 'Zo 70 - Carte LED 3000 K 1120 mm', 'Zo 70 - Placa LED 3000 K 1120 mm'),
  ('ZL70840112', 'Zo 70 - Scheda LED 4000 K 1120 mm', 'Zo 70 - LED board 4000 K 1120 mm', 'Zo 70 - LED-Platine 4000 K 1120 mm', 'Zo 70 - Carte LED 4000 K 1120 mm', 'Zo 70 - Placa LED 4000 K 1120 mm'),
  ('ZL70830HO112', 'Zo 70 - Scheda LED 3000 K alta emissione 1120 mm', 'Zo 70 - LED board 3000 K high output 1120 mm', 'Zo 70 - LED-Platine 3000 K hohe Leistung 1120 mm', 'Zo 70 - Carte LED 3000 K haute puissance 1120 mm', 'Zo 70 - Placa LED 3000 K alta potencia 1120 mm'),
  ('ZL70840HO112', 'Zo 70 - Scheda LED 4000 K alta emissione 1120 mm', 'Zo 70 - LED board 4000 K high output 1120 mm', 'Zo 70 - LED-Platine 4000 K hohe Leistung 1120 mm', 'Zo 70 - Carte LED 4000 K haute puissance 1120 mm', 'Zo 70 - Placa LED 4000 K alta potencia 1120 mm'),
  ('ZP70140', 'Zo 70 - Profilo 1400 mm', 'Zo 70 - Profile 1400 mm', 'Zo 70 - Profil 1400 mm', 'Zo 70 - Profilé 1400 mm', 'Zo 70 - Perfil 1400 mm'),
  ('ZF70140', 'Zo 70 - Cornice da incasso 1400 mm', 'Zo 70 - Recessed frame 1400 mm', 'Zo 70 - Einbaurahmen 1400 mm', 'Zo 70 - Cadre d''encastrement 1400 mm', 'Zo 70 - Marco de empotrar 1400 mm'),
  ('ZO70O140', 'Zo 70 - Diffusore opale 1400 mm', 'Zo 70 - Opal diffuser 1400 mm', 'Zo 70 - Opaler Diffusor 1400 mm', 'Zo 70 - Diffuseur opale 1400 mm', 'Zo 70 - Difusor opal 1400 mm'),
  ('ZO70M140', 'Zo 70 - Diffusore microprismatico 1400 mm', 'Zo 70 - Microprismatic diffuser 1400 mm', 'Zo 70 - Mikroprismatischer Diffusor 1400 mm', 'Zo 70 - Diffuseur microprismatique 1400 mm', 'Zo 70 - Difusor microprismático 1400 mm'),
  ('ZO70D140', 'Zo 70 - Ottica dark-light 1400 mm', 'Zo 70 - Dark-light optic 1400 mm', 'Zo 70 - Dark-Light-Optik 1400 mm', 'Zo 70 - Optique dark-light 1400 mm', 'Zo 70 - Óptica dark-light 1400 mm'),
  ('ZO70W140', 'Zo 70 - Ottica wall-washer asimmetrica (solo a parete) 1400 mm', 'Zo 70 - Asymmetric wall-washer optic (wall only) 1400 mm', 'Zo 70 - Asymmetrische Wandfluter-Optik (nur an der Wand) 1400 mm', 'Zo 70 - Optique wall-washer asymétrique (murale) 1400 mm', 'Zo 70 - Óptica bañador de pared asimétrica (solo en pared) 1400 mm'),
  ('ZL70830140', 'Zo 70 - Scheda LED 3000 K 1400 mm', 'Zo 70 - LED board 3000 K 1400 mm', 'Zo 70 - LED-Platine 3000 K 1400 mm', 'Zo 70 - Carte LED 3000 K 1400 mm', 'Zo 70 - Placa LED 3000 K 1400 mm'),
  ('ZL70840140', 'Zo 70 - Scheda LED 4000 K 1400 mm', 'Zo 70 - LED board 4000 K 1400 mm', 'Zo 70 - LED-Platine 4000 K 1400 mm', 'Zo 70 - Carte LED 4000 K 1400 mm', 'Zo 70 - Placa LED 4000 K 1400 mm'),
  ('ZL70830HO140', 'Zo 70 - Scheda LED 3000 K alta emissione 1400 mm', 'Zo 70 - LED board 3000 K high output 1400 mm', 'Zo 70 - LED-Platine 3000 K hohe Leistung 1400 mm', 'Zo 70 - Carte LED 3000 K haute puissance 1400 mm', 'Zo 70 - Placa LED 3000 K alta potencia 1400 mm'),
  ('ZL70840HO140', 'Zo 70 - Scheda LED 4000 K alta emissione 1400 mm', 'Zo 70 - LED board 4000 K high output 1400 mm', 'Zo 70 - LED-Platine 4000 K hohe Leistung 1400 mm', 'Zo 70 - Carte LED 4000 K haute puissance 1400 mm', 'Zo 70 - Placa LED 4000 K alta potencia 1400 mm'),
  ('ZF70END', 'Zo 70 - Testata cornice da incasso', 'Zo 70 - Recessed frame end', 'Zo 70 - Einbaurahmen-Stirnseite', 'Zo 70 - Embout de cadre', 'Zo 70 - Cabecero de marco'),
  ('ZT70S', 'Zo 70 - Testate standard', 'Zo 70 - Standard end caps', 'Zo 70 - Standard-Endkappen', 'Zo 70 - Embouts standard', 'Zo 70 - Tapas estándar'),
  ('ZT70C', 'Zo 70 - Testate con pressacavo', 'Zo 70 - End caps with cable gland', 'Zo 70 - Endkappen mit Kabelverschraubung', 'Zo 70 - Embouts avec presse-étoupe', 'Zo 70 - Tapas con prensaestopas'),
  ('ZB70', 'Zo 70 - Staffa a parete orientabile', 'Zo 70 - Adjustable wall bracket', 'Zo 70 - Schwenkbarer Wandhalter', 'Zo 70 - Support mural orientable', 'Zo 70 - Soporte de pared orientable');

INSERT INTO LAMPADE (Id, Lampada, Potenza, Flusso, "Temperatura colore", IRC, Attacco, Tipo, Dummy1, "Descrizione italiano", "Descrizione inglese", "Descrizione tedesco", "Descrizione francese", "Descrizione spagnolo") VALUES
  (101, 'LED830', 5.0, 700, 3000, 80, 'Integrato', 5, 'LED', 'Modulo LED 3000 K 700 lm', 'LED module 3000 K 700 lm', 'LED-Modul 3000 K 700 lm', 'Module LED 3000 K 700 lm', 'Módulo LED 3000 K 700 lm'),
  (102, 'LED840', 5.0, 740, 4000, 80, 'Integrato', 5, 'LED', 'Modulo LED 4000 K 740 lm', 'LED module 4000 K 740 lm', 'LED-Modul 4000 K 740 lm', 'Module LED 4000 K 740 lm', 'Módulo LED 4000 K 740 lm'),
  (103, 'LED830HO', 7.5, 1000, 3000, 80, 'Integrato', 5, 'LED', 'Modulo LED 3000 K 1000 lm (Zo 50 e Zo 70)', 'LED module 3000 K 1000 lm (Zo 50 and Zo 70)', 'LED-Modul 3000 K 1000 lm (Zo 50 und Zo 70)', 'Module LED 3000 K 1000 lm (Zo 50 et Zo 70)', 'Módulo LED 3000 K 1000 lm (Zo 50 y Zo 70)'),
  (104, 'LED840HO', 7.5, 1060, 4000, 80, 'Integrato', 5, 'LED', 'Modulo LED 4000 K 1060 lm (Zo 50 e Zo 70)', 'LED module 4000 K 1060 lm (Zo 50 and Zo 70)', 'LED-Modul 4000 K 1060 lm (Zo 50 und Zo 70)', 'Module LED 4000 K 1060 lm (Zo 50 et Zo 70)', 'Módulo LED 4000 K 1060 lm (Zo 50 y Zo 70)');

INSERT INTO PRODOTTI ("Prodotto id", "Codice prodotto", Produttore, Stato, Famiglia, "Banca dati", Versione, Formato, "Protocollo misurazione", "Nome apparecchio", "Numero apparecchio", Fotometrica, "Coefficiente fotometrica", "Data misura", Responsabile, Lunghezza_diametro, Larghezza, Altezza, "Lunghezza s_ emittente", "Larghezza s_ emittente", "Altezza emittente C0", "Altezza emittente C90", "Altezza emittente C180", "Altezza emittente C270", "Fattore di scala", Inclinazione, Lampade) VALUES
  (1001, 'ZL35830056', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 35 LED830 560', 'ZL35830056', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 560, 35, 50, 540, 27, 0, 0, 0, 0, 1.0, 0.0, 2),
  (1002, 'ZL35840056', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 35 LED840 560', 'ZL35840056', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 560, 35, 50, 540, 27, 0, 0, 0, 0, 1.0, 0.0, 2),
  (1003, 'ZL35830084', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 35 LED830 840', 'ZL35830084', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 840, 35, 50, 820, 27, 0, 0, 0, 0, 1.0, 0.0, 3),
  (1004, 'ZL35840084', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 35 LED840 840', 'ZL35840084', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 840, 35, 50, 820, 27, 0, 0, 0, 0, 1.0, 0.0, 3),
  (1005, 'ZL35830112', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 35 LED830 1120', 'ZL35830112', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 1120, 35, 50, 1100, 27, 0, 0, 0, 0, 1.0, 0.0, 4),
  (1006, 'ZL35840112', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 35 LED840 1120', 'ZL35840112', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 1120, 35, 50, 1100, 27, 0, 0, 0, 0, 1.0, 0.0, 4),
  (1007, 'ZL35830140', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 35 LED830 1400', 'ZL35830140', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 1400, 35, 50, 1380, 27, 0, 0, 0, 0, 1.0, 0.0, 5),
  (1008, 'ZL35840140', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 35 LED840 1400', 'ZL35840140', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 1400, 35, 50, 1380, 27, 0, 0, 0, 0, 1.0, 0.0, 5),
  (1009, 'ZL50830056', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 50 LED830 560', 'ZL50830056', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 560, 50, 70, 540, 42, 0, 0, 0, 0, 1.0, 0.0, 2),
  (1010, 'ZL50840056', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 50 LED840 560', 'ZL50840056', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 560, 50, 70, 540, 42, 0, 0, 0, 0, 1.0, 0.0, 2),
  (1011, 'ZL50830HO056', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 50 LED830HO 560', 'ZL50830HO056', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 560, 50, 70, 540, 42, 0, 0, 0, 0, 1.0, 0.0, 2),
  (1012, 'ZL50840HO056', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 50 LED840HO 560', 'ZL50840HO056', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 560, 50, 70, 540, 42, 0, 0, 0, 0, 1.0, 0.0, 2),
  (1013, 'ZL50830084', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 50 LED830 840', 'ZL50830084', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 840, 50, 70, 820, 42, 0, 0, 0, 0, 1.0, 0.0, 3),
  (1014, 'ZL50840084', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 50 LED840 840', 'ZL50840084', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 840, 50, 70, 820, 42, 0, 0, 0, 0, 1.0, 0.0, 3),
  (1015, 'ZL50830HO084', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 50 LED830HO 840', 'ZL50830HO084', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 840, 50, 70, 820, 42, 0, 0, 0, 0, 1.0, 0.0, 3),
  (1016, 'ZL50840HO084', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 50 LED840HO 840', 'ZL50840HO084', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 840, 50, 70, 820, 42, 0, 0, 0, 0, 1.0, 0.0, 3),
  (1017, 'ZL50830112', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 50 LED830 1120', 'ZL50830112', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 1120, 50, 70, 1100, 42, 0, 0, 0, 0, 1.0, 0.0, 4),
  (1018, 'ZL50840112', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 50 LED840 1120', 'ZL50840112', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 1120, 50, 70, 1100, 42, 0, 0, 0, 0, 1.0, 0.0, 4),
  (1019, 'ZL50830HO112', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 50 LED830HO 1120', 'ZL50830HO112', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 1120, 50, 70, 1100, 42, 0, 0, 0, 0, 1.0, 0.0, 4),
  (1020, 'ZL50840HO112', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 50 LED840HO 1120', 'ZL50840HO112', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 1120, 50, 70, 1100, 42, 0, 0, 0, 0, 1.0, 0.0, 4),
  (1021, 'ZL50830140', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 50 LED830 1400', 'ZL50830140', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 1400, 50, 70, 1380, 42, 0, 0, 0, 0, 1.0, 0.0, 5),
  (1022, 'ZL50840140', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 50 LED840 1400', 'ZL50840140', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 1400, 50, 70, 1380, 42, 0, 0, 0, 0, 1.0, 0.0, 5),
  (1023, 'ZL50830HO140', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 50 LED830HO 1400', 'ZL50830HO140', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 1400, 50, 70, 1380, 42, 0, 0, 0, 0, 1.0, 0.0, 5),
  (1024, 'ZL50840HO140', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 50 LED840HO 1400', 'ZL50840HO140', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 1400, 50, 70, 1380, 42, 0, 0, 0, 0, 1.0, 0.0, 5),
  (1025, 'ZL70830056', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 70 LED830 560', 'ZL70830056', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 560, 70, 90, 540, 62, 0, 0, 0, 0, 1.0, 0.0, 2),
  (1026, 'ZL70840056', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 70 LED840 560', 'ZL70840056', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 560, 70, 90, 540, 62, 0, 0, 0, 0, 1.0, 0.0, 2),
  (1027, 'ZL70830HO056', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 70 LED830HO 560', 'ZL70830HO056', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 560, 70, 90, 540, 62, 0, 0, 0, 0, 1.0, 0.0, 2),
  (1028, 'ZL70840HO056', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 70 LED840HO 560', 'ZL70840HO056', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 560, 70, 90, 540, 62, 0, 0, 0, 0, 1.0, 0.0, 2),
  (1029, 'ZL70830084', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 70 LED830 840', 'ZL70830084', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 840, 70, 90, 820, 62, 0, 0, 0, 0, 1.0, 0.0, 3),
  (1030, 'ZL70840084', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 70 LED840 840', 'ZL70840084', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 840, 70, 90, 820, 62, 0, 0, 0, 0, 1.0, 0.0, 3),
  (1031, 'ZL70830HO084', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 70 LED830HO 840', 'ZL70830HO084', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 840, 70, 90, 820, 62, 0, 0, 0, 0, 1.0, 0.0, 3),
  (1032, 'ZL70840HO084', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 70 LED840HO 840', 'ZL70840HO084', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 840, 70, 90, 820, 62, 0, 0, 0, 0, 1.0, 0.0, 3),
  (1033, 'ZL70830112', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 70 LED830 1120', 'ZL70830112', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 1120, 70, 90, 1100, 62, 0, 0, 0, 0, 1.0, 0.0, 4),
  (1034, 'ZL70840112', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 70 LED840 1120', 'ZL70840112', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 1120, 70, 90, 1100, 62, 0, 0, 0, 0, 1.0, 0.0, 4),
  (1035, 'ZL70830HO112', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 70 LED830HO 1120', 'ZL70830HO112', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 1120, 70, 90, 1100, 62, 0, 0, 0, 0, 1.0, 0.0, 4),
  (1036, 'ZL70840HO112', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 70 LED840HO 1120', 'ZL70840HO112', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 1120, 70, 90, 1100, 62, 0, 0, 0, 0, 1.0, 0.0, 4),
  (1037, 'ZL70830140', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 70 LED830 1400', 'ZL70830140', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 1400, 70, 90, 1380, 62, 0, 0, 0, 0, 1.0, 0.0, 5),
  (1038, 'ZL70840140', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 70 LED840 1400', 'ZL70840140', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 1400, 70, 90, 1380, 62, 0, 0, 0, 0, 1.0, 0.0, 5),
  (1039, 'ZL70830HO140', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 70 LED830HO 1400', 'ZL70830HO140', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 1400, 70, 90, 1380, 62, 0, 0, 0, 0, 1.0, 0.0, 5),
  (1040, 'ZL70840HO140', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo 70 LED840HO 1400', 'ZL70840HO140', 1, 1.0, '2026-12-01 00:00:00', 'Laboratorio Zo', 1400, 70, 90, 1380, 62, 0, 0, 0, 0, 1.0, 0.0, 5);

INSERT INTO PRODLAMP ("Prodotto id", "Lampada id", "Numero lampade", Perdite) VALUES
  (1001, 101, 2, 0.5),
  (1002, 102, 2, 0.5),
  (1003, 101, 3, 0.5),
  (1004, 102, 3, 0.5),
  (1005, 101, 4, 0.5),
  (1006, 102, 4, 0.5),
  (1007, 101, 5, 0.5),
  (1008, 102, 5, 0.5),
  (1009, 101, 2, 0.5),
  (1010, 102, 2, 0.5),
  (1011, 103, 2, 0.5),
  (1012, 104, 2, 0.5),
  (1013, 101, 3, 0.5),
  (1014, 102, 3, 0.5),
  (1015, 103, 3, 0.5),
  (1016, 104, 3, 0.5),
  (1017, 101, 4, 0.5),
  (1018, 102, 4, 0.5),
  (1019, 103, 4, 0.5),
  (1020, 104, 4, 0.5),
  (1021, 101, 5, 0.5),
  (1022, 102, 5, 0.5),
  (1023, 103, 5, 0.5),
  (1024, 104, 5, 0.5),
  (1025, 101, 2, 0.5),
  (1026, 102, 2, 0.5),
  (1027, 103, 2, 0.5),
  (1028, 104, 2, 0.5),
  (1029, 101, 3, 0.5),
  (1030, 102, 3, 0.5),
  (1031, 103, 3, 0.5),
  (1032, 104, 3, 0.5),
  (1033, 101, 4, 0.5),
  (1034, 102, 4, 0.5),
  (1035, 103, 4, 0.5),
  (1036, 104, 4, 0.5),
  (1037, 101, 5, 0.5),
  (1038, 102, 5, 0.5),
  (1039, 103, 5, 0.5),
  (1040, 104, 5, 0.5);

INSERT INTO COLORI (Colore, "Descrizione italiano", "Descrizione inglese", "Descrizione tedesco", "Descrizione francese", "Descrizione spagnolo") VALUES
  ('84', 'Bianco opaco', 'Matt white', 'Mattweiß', 'Blanc mat', 'Blanco mate'),
  ('04', 'Nero opaco', 'Matt black', 'Mattschwarz', 'Noir mat', 'Negro mate'),
  ('15', 'Grigio alluminio', 'Aluminium grey', 'Aluminiumgrau', 'Gris aluminium', 'Gris aluminio'),
  ('29', 'Bronzo', 'Bronze', 'Bronze', 'Bronze', 'Bronce');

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
