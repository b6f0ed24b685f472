-- Products with their lamps, mountings, LED spectra and pictures.

-- Mounting types of an article, with the codes of the two lighting-design
-- programs.
CREATE TABLE MONTAGGI_ANAG_HIREZ (
  COD_MONT VARCHAR(10) COLLATE NOCASE PRIMARY KEY,
  DESCRIZIONE VARCHAR(100),
  MONT_DIALUX INTEGER,
  MONT_RELUX INTEGER
);

CREATE TABLE MONTAGGI_ARTICOLI (
  Articolo VARCHAR(40) COLLATE NOCASE NOT NULL,
  Montaggio VARCHAR(10) COLLATE NOCASE NOT NULL,
  PRIMARY KEY (Articolo, Montaggio)
);

-- Spectra by association code, with their colour and power factors.
CREATE TABLE SPETTRO_ASSOCIAZIONE (
  "Codice associazione" VARCHAR(20) COLLATE NOCASE NOT NULL,
  Id_Spettro INTEGER NOT NULL,
  Kcolore INTEGER,
  Kpotenza INTEGER,
  PRIMARY KEY ("Codice associazione", Id_Spettro)
);

INSERT INTO DB_TABLES (TAB_Tabella, TAB_Primary, TAB_IdentityField0, TAB_BufferCount, TAB_Policy, TAB_LastModified) VALUES
  ('MONTAGGI_ANAG_HIREZ', 'COD_MONT', NULL, 0, 'toco_query_on_demand', NULL),
  ('MONTAGGI_ARTICOLI', 'Articolo;Montaggio', NULL, 0, 'toco_query_on_demand', NULL),
  ('SPETTRO_ASSOCIAZIONE', 'Codice associazione;Id_Spettro', NULL, 0, 'toco_query_on_demand', NULL);

INSERT INTO LAMPADE (Id, Lampada, Potenza, Flusso, Efficienza, "Temperatura colore", IRC, Durata, Attacco, Tipo,
  Dummy1, Dummy2, Dummy3, Dummy4, LAM_A001, LAM_A002, LAM_A003,
  "Descrizione italiano", "Descrizione inglese", "Descrizione tedesco", "Descrizione francese", "Descrizione spagnolo") VALUES
  (1, 'LED-2400', 24.5, 3000, 122, 3000, 80, 50000, 'Integrato', 5, 'ZL1', '', '', '', 'Modulo 350 mA', 'Dimmerabile', NULL,
   'Modulo LED 24 W', 'LED module 24 W', 'LED-Modul 24 W', 'Module LED 24 W', 'Módulo LED 24 W'),
  (2, 'LED-1200', 12, 1450, 120, 4000, 90, 50000, 'Integrato', 5, 'ZL2', '', '', '', 'Modulo 350 mA', NULL, NULL,
   'Modulo LED 12 W', 'LED module 12 W', 'LED-Modul 12 W', 'Module LED 12 W', 'Módulo LED 12 W'),
  (3, 'T5-28', 28, 2600, 93, 4000, 85, 20000, 'G5', 1, '', '', '', '', NULL, NULL, NULL,
   'Fluorescente T5 28 W', 'Fluorescent T5 28 W', 'Leuchtstofflampe T5 28 W', 'Fluorescent T5 28 W', 'Fluorescente T5 28 W');

INSERT INTO PRODOTTI ("Prodotto id", "Codice prodotto", Produttore, Stato, Famiglia, "Banca dati", Versione, Formato,
  "Protocollo misurazione", "Nome apparecchio", "Numero apparecchio", "Nome file", "Codice foto", Fotometrica,
  "Coefficiente fotometrica", "Data misura", Responsabile, Lunghezza_diametro, Larghezza, Altezza,
  "Lunghezza s_ emittente", "Larghezza s_ emittente", "Altezza emittente C0", "Altezza emittente C90",
  "Altezza emittente C180", "Altezza emittente C270", "Fattore di scala", Inclinazione, Lampade) VALUES
  (101, 'ZO-L120', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo lineare 120', 'ZO-L120/830', 'ZOL120',
   7, 1, 1.0, '2024-03-05 00:00:00', 'Laboratorio Zo', 1200, 60, 80, 1180, 40, 5, 5, 5, 5, 1.0, 0.0, 2),
  (102, 'ZO-S60', 1, 4, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo spot 60 (ritirato)', 'ZO-S60', 'ZOS60',
   8, 2, 1.0, '2019-06-01 00:00:00', 'Laboratorio Zo', 60, 60, 90, 50, 50, 0, 0, 0, 0, 1.0, 0.0, 1),
  (103, 'ZO-T140', 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', 'Zo fluorescente 140', 'ZO-T140', 'ZOT140',
   9, 3, 1.0, '2021-11-15 00:00:00', 'Laboratorio Zo', 1400, 70, 70, 1160, 16, 0, 0, 0, 0, 1.0, 15.0, 1);

INSERT INTO PRODUTTO ("Prodotto id", "Codice prodotto", Stato, Fotometrica, "Coefficiente fotometrica") VALUES
  (101, 'ZO-L120', 1, 1, 1.0),
  (102, 'ZO-S60', 4, 2, 1.0),
  (103, 'ZO-T140', 1, 3, 1.0);

INSERT INTO PRODLAMP ("Prodotto id", "Lampada id", "Numero lampade", Perdite) VALUES
  (101, 1, 2, 0.9),
  (101, 2, 1, 0.95),
  (102, 2, 1, 1.0),
  (103, 3, 1, 0.8);

INSERT INTO MONTAGGI_ANAG_HIREZ (COD_MONT, DESCRIZIONE, MONT_DIALUX, MONT_RELUX) VALUES
  ('PAR', 'Parete', 2, 7),
  ('SOF', 'Soffitto', 1, 3),
  ('SOS', 'Sospensione', 4, 5);

INSERT INTO MONTAGGI_ARTICOLI (Articolo, Montaggio) VALUES
  ('ZO-L120', 'SOF'),
  ('ZO-L120', 'SOS'),
  ('ZO-T140', 'PAR');

-- Two LED spectra: warm white measured every nanometre from 370 nm to 790 nm
-- (the relative intensity rises linearly from 0 at 380 nm to 1 at 780 nm),
-- neutral white flat at 1 every 5 nm from 380 nm to 780 nm.
INSERT INTO SPETTRO (Id_spettro, Spettro, Descrizione, Cromaticita, CCT, "CCT rated", "CRI rated", "Flusso fotopico") VALUES
  (1, 'ZO-3000K', 'Bianco caldo Zo', 'WW', 3000, '3000', '>80', 250),
  (2, 'ZO-4000K', 'Bianco neutro Zo', '', 4000, '4000', '>90', 280);

INSERT INTO SPETTRO_VALORI (Id_spettro, "Lunghezza onda", Intensita)
  WITH RECURSIVE wave(n) AS (SELECT 370 UNION ALL SELECT n + 1 FROM wave WHERE n < 790)
  SELECT 1, n, (n - 380) / 400.0 FROM wave;

INSERT INTO SPETTRO_VALORI (Id_spettro, "Lunghezza onda", Intensita)
  WITH RECURSIVE wave(n) AS (SELECT 380 UNION ALL SELECT n + 5 FROM wave WHERE n < 780)
  SELECT 2, n, 1.0 FROM wave;

INSERT INTO LED_ANAG (Tipo, Valore, Descrizione) VALUES
  ('COLO', 'WW', 'Bianco caldo 3000 K');

-- The lamp LED-2400 carries LED 7, so its spectra are those of LR00007; the
-- code ZO-DUO offers both spectra, the warm one at half power.
INSERT INTO LAMPADE_LED ("Id Lampada", "Id LED", "Spettro Kcolore", "Spettro Kpotenza") VALUES
  (1, 7, 100, 100);

INSERT INTO SPETTRO_ASSOCIAZIONE ("Codice associazione", Id_Spettro, Kcolore, Kpotenza) VALUES
  ('LR00007', 1, 100, 100),
  ('ZO-DUO', 1, 100, 50),
  ('ZO-DUO', 2, 100, 100);

-- The picture and the drawing of ZO-L120, found through the descriptions of
-- kinds IMAG and DRAW: folder in the second description, file in the first.
-- The files come from demo/pictures.
INSERT INTO A2_TABE (TAB_Id, TAB_TipoTab, TAB_Chiave) VALUES
  (9001, 'IMAG', 'ZO-L120'),
  (9002, 'DRAW', 'ZO-L120');

INSERT INTO A2_DESN (DD_Lingua, DD_IdTabe, DD_Descrizione, DD_Desc2) VALUES
  (0, 9001, 'zo-l120.ppm', '{WORKSPACE}Pictures/'),
  (0, 9002, 'zo-l120-disegno.ppm', '{WORKSPACE}Pictures/');

-- The ZO family's lines, by the main code the configuration gives (its LINEA):
-- a photograph of the line's profile and one drawing for all three.
INSERT INTO A2_TABE (TAB_Id, TAB_TipoTab, TAB_Chiave) VALUES
  (9003, 'IMAG', 'ZO35'), (9004, 'DRAW', 'ZO35'),
  (9005, 'IMAG', 'ZO70'), (9006, 'DRAW', 'ZO70'),
  (9007, 'IMAG', 'ZO50'), (9008, 'DRAW', 'ZO50');

INSERT INTO A2_DESN (DD_Lingua, DD_IdTabe, DD_Descrizione, DD_Desc2) VALUES
  (0, 9003, 'zo35.ppm', '{WORKSPACE}Pictures/'), (0, 9004, 'zo-disegno.ppm', '{WORKSPACE}Pictures/'),
  (0, 9005, 'zo70.ppm', '{WORKSPACE}Pictures/'), (0, 9006, 'zo-disegno.ppm', '{WORKSPACE}Pictures/'),
  (0, 9007, 'zo50.ppm', '{WORKSPACE}Pictures/'), (0, 9008, 'zo-disegno.ppm', '{WORKSPACE}Pictures/');
