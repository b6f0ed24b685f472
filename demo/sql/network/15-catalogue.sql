-- The catalogue and photometric tables of the network database, with the
-- columns and keys the program reads. They hold no rows yet: the demo
-- catalogue, its curves and its rules come with their subsystems.

-- Rules and codes of the configuration engine.
CREATE TABLE A2_SETS (
  STS_Utente VARCHAR(64) COLLATE NOCASE NOT NULL,
  STS_Tiposet VARCHAR(64) COLLATE NOCASE NOT NULL,
  STS_Chiave1 VARCHAR(128) COLLATE NOCASE NOT NULL,
  STS_Chiave2 VARCHAR(128) COLLATE NOCASE NOT NULL,
  STS_Chiave3 VARCHAR(128) COLLATE NOCASE NOT NULL,
  STS_SETTING TEXT,
  STS_DESCRIZIONE VARCHAR(255),
  STS_PAR0001 VARCHAR(255),
  STS_PAR0002 VARCHAR(255),
  STS_PAR0003 VARCHAR(255),
  STS_PAR0004 VARCHAR(255),
  STS_PAR0005 VARCHAR(255),
  PRIMARY KEY (STS_Utente, STS_Tiposet, STS_Chiave1, STS_Chiave2, STS_Chiave3)
);

CREATE TABLE A2_GCOD (
  Tiporecord VARCHAR(40) COLLATE NOCASE NOT NULL,
  Progressivo INTEGER NOT NULL,
  Codice VARCHAR(60) COLLATE NOCASE,
  Disegno VARCHAR(255) COLLATE NOCASE,
  Strmemo TEXT,
  F1 VARCHAR(60) COLLATE NOCASE, F2 VARCHAR(60) COLLATE NOCASE, F3 VARCHAR(60) COLLATE NOCASE,
  F4 VARCHAR(60) COLLATE NOCASE, F5 VARCHAR(60) COLLATE NOCASE, F6 VARCHAR(60) COLLATE NOCASE,
  F7 VARCHAR(60) COLLATE NOCASE, F8 VARCHAR(60) COLLATE NOCASE, F9 VARCHAR(60) COLLATE NOCASE,
  F10 VARCHAR(60) COLLATE NOCASE, F11 VARCHAR(60) COLLATE NOCASE, F12 VARCHAR(60) COLLATE NOCASE,
  F13 VARCHAR(60) COLLATE NOCASE, F14 VARCHAR(60) COLLATE NOCASE, F15 VARCHAR(60) COLLATE NOCASE,
  F16 VARCHAR(60) COLLATE NOCASE, F17 VARCHAR(60) COLLATE NOCASE, F18 VARCHAR(60) COLLATE NOCASE,
  F19 VARCHAR(60) COLLATE NOCASE, F20 VARCHAR(60) COLLATE NOCASE, F21 VARCHAR(60) COLLATE NOCASE,
  F22 VARCHAR(60) COLLATE NOCASE, F23 VARCHAR(60) COLLATE NOCASE, F24 VARCHAR(60) COLLATE NOCASE,
  F25 VARCHAR(60) COLLATE NOCASE, F26 VARCHAR(60) COLLATE NOCASE, F27 VARCHAR(60) COLLATE NOCASE,
  F28 VARCHAR(60) COLLATE NOCASE, F29 VARCHAR(60) COLLATE NOCASE, F30 VARCHAR(60) COLLATE NOCASE,
  PRIMARY KEY (Tiporecord, Progressivo)
);

-- The hidden catalogue tree and the product articles.
CREATE TABLE A2_TREE (
  TAB_Id INTEGER PRIMARY KEY,
  TAB_Famiglia INTEGER,
  TAB_Padre VARCHAR(40) COLLATE NOCASE,
  TAB_Sequenza INTEGER,
  TAB_Figlio VARCHAR(40) COLLATE NOCASE,
  TAB_PuntDescr INTEGER,
  TAB_Descrizione VARCHAR(255),
  TAB_Dati VARCHAR(255) COLLATE NOCASE,
  TAB_Rules TEXT,
  TAB_Attributo VARCHAR(64) COLLATE NOCASE,
  TAB_Invisibile INTEGER
);

CREATE TABLE A2_PROD (
  PR2_A001 VARCHAR(40) COLLATE NOCASE PRIMARY KEY,
  PR2_A003 VARCHAR(255),
  PR2_A004 VARCHAR(20) COLLATE NOCASE,
  PR2_A005 VARCHAR(10) COLLATE NOCASE,
  ATTIVO_CATALOGO VARCHAR(4) COLLATE NOCASE,
  New INTEGER,
  PRO_Abilita VARCHAR(10)
);

CREATE TABLE A2_ARRE (
  ART_Codice VARCHAR(25) COLLATE NOCASE PRIMARY KEY,
  ART_PuntDescr INTEGER,
  ART_GruppoMerc VARCHAR(10) COLLATE NOCASE,
  ART_Precisione SMALLINT
);

CREATE TABLE A2_CRAL (
  "COLORE RGB" INTEGER PRIMARY KEY,
  CODICE INTEGER,
  R SMALLINT,
  G SMALLINT,
  B SMALLINT,
  A SMALLINT,
  RIFL DOUBLE PRECISION,
  DESCRIZIONE VARCHAR(50),
  PUNTDESCR INTEGER
);

CREATE TABLE A2_CONA (
  CON_Codice VARCHAR(40) COLLATE NOCASE PRIMARY KEY,
  CON_Descrizione VARCHAR(255)
);

-- Emergency coefficients by article (code, or code + body), lamp ("*" for
-- any) and light-source number.
CREATE TABLE A2_EMER (
  EME_Codice VARCHAR(40) COLLATE NOCASE NOT NULL,
  EME_Lampada VARCHAR(20) COLLATE NOCASE NOT NULL,
  EME_Sorgente INTEGER NOT NULL,
  EME_Coeff DOUBLE PRECISION,
  EME_Descrizione VARCHAR(255),
  PRIMARY KEY (EME_Codice, EME_Lampada, EME_Sorgente)
);

-- Flux coefficients by accessory (or body) and colour.
CREATE TABLE A2_COEF (
  CF_Accessorio VARCHAR(40) COLLATE NOCASE NOT NULL,
  CF_Colore VARCHAR(10) COLLATE NOCASE NOT NULL,
  CF_Coeff DOUBLE PRECISION,
  PRIMARY KEY (CF_Accessorio, CF_Colore)
);

-- Configuration texts and the numbers the database gave them.
CREATE TABLE A2_HAFE (
  HASH_Id INTEGER PRIMARY KEY AUTOINCREMENT,
  HASH_C1 DOUBLE PRECISION NOT NULL,
  HASH_Progressivo INTEGER NOT NULL,
  HASH_CX TEXT,
  UNIQUE (HASH_C1, HASH_Progressivo)
);

CREATE TABLE BR_HASH (
  HASH_Id INTEGER PRIMARY KEY AUTOINCREMENT,
  HASH_C1 DOUBLE PRECISION NOT NULL,
  HASH_Progressivo INTEGER NOT NULL,
  HASH_CX TEXT,
  UNIQUE (HASH_C1, HASH_Progressivo)
);

CREATE TABLE LOG_MODIFICHE (
  LOG_Id INTEGER PRIMARY KEY AUTOINCREMENT,
  LOG_Data TIMESTAMP,
  LOG_Utente VARCHAR(40),
  LOG_Testo TEXT
);

CREATE TABLE LOG_UTILITY (
  LOG_Id INTEGER PRIMARY KEY AUTOINCREMENT,
  LOG_Data TIMESTAMP,
  LOG_Utente VARCHAR(40),
  LOG_Testo TEXT
);

-- Bodies, lamps, colours and families with their descriptions in the
-- languages of the catalogue.
CREATE TABLE CORPI (
  Corpo VARCHAR(20) COLLATE NOCASE PRIMARY KEY,
  "Descrizione italiano" VARCHAR(255),
  "Descrizione inglese" VARCHAR(255),
  "Descrizione tedesco" VARCHAR(255),
  "Descrizione francese" VARCHAR(255),
  "Descrizione spagnolo" VARCHAR(255),
  "Descrizione americano" VARCHAR(255),
  "Descrizione russo" VARCHAR(255),
  DatiTecnici TEXT
);

CREATE TABLE LAMPADE (
  Id INTEGER PRIMARY KEY,
  Lampada VARCHAR(10) COLLATE NOCASE UNIQUE,
  Potenza DOUBLE PRECISION,
  Flusso DOUBLE PRECISION,
  Efficienza INTEGER,
  "Temperatura colore" INTEGER,
  IRC INTEGER,
  Durata INTEGER,
  Attacco VARCHAR(10),
  Tipo INTEGER,
  Dummy1 VARCHAR(10), Dummy2 VARCHAR(10), Dummy3 VARCHAR(10), Dummy4 VARCHAR(10),
  LAM_A001 VARCHAR(50), LAM_A002 VARCHAR(50), LAM_A003 VARCHAR(50),
  "Descrizione italiano" VARCHAR(100),
  "Descrizione inglese" VARCHAR(100),
  "Descrizione tedesco" VARCHAR(100),
  "Descrizione francese" VARCHAR(100),
  "Descrizione spagnolo" VARCHAR(100),
  "Descrizione russo" VARCHAR(100)
);

CREATE TABLE COLORI (
  Colore VARCHAR(10) COLLATE NOCASE PRIMARY KEY,
  "Descrizione italiano" VARCHAR(100),
  "Descrizione inglese" VARCHAR(100),
  "Descrizione tedesco" VARCHAR(100),
  "Descrizione francese" VARCHAR(100),
  "Descrizione spagnolo" VARCHAR(100),
  "Descrizione russo" VARCHAR(100)
);

CREATE TABLE COLORI_ARTICOLI (
  ARTICOLO VARCHAR(40) COLLATE NOCASE NOT NULL,
  Colore VARCHAR(10) COLLATE NOCASE NOT NULL,
  Stato VARCHAR(10) COLLATE NOCASE,
  PRIMARY KEY (ARTICOLO, Colore)
);

CREATE TABLE FAMIGLIE (
  Famiglia INTEGER PRIMARY KEY,
  Descrizione VARCHAR(100)
);

-- Photometric curves: one header row per curve and one row per section
-- (C-plane) with its packed intensities.
CREATE TABLE FOTOMETR (
  "Codice curva" VARCHAR(20) COLLATE NOCASE PRIMARY KEY,
  Id INTEGER UNIQUE,
  "Numero sezioni" INTEGER,
  "Tipo fotometrica" INTEGER,
  "Tipo apparecchio" INTEGER,
  "Indicatore simmetria" INTEGER,
  Ribaltamento VARCHAR(2),
  "Flusso catalogo" DOUBLE PRECISION,
  "Distanza piani" DOUBLE PRECISION,
  "Flusso inferiore" INTEGER,
  Rendimento DOUBLE PRECISION,
  DDR1 DOUBLE PRECISION, DDR2 DOUBLE PRECISION, DDR3 DOUBLE PRECISION, DDR4 DOUBLE PRECISION,
  DDR5 DOUBLE PRECISION, DDR6 DOUBLE PRECISION, DDR7 DOUBLE PRECISION, DDR8 DOUBLE PRECISION,
  DDR9 DOUBLE PRECISION, DDR10 DOUBLE PRECISION,
  Filtro INTEGER,
  FLDF001 DOUBLE PRECISION,
  BuildNo INTEGER
);

CREATE TABLE FOTOSEZI (
  Id INTEGER NOT NULL,
  "Numero sezione" INTEGER NOT NULL,
  "Numero valori" INTEGER,
  Passo DOUBLE PRECISION,
  "Angolo sezione" DOUBLE PRECISION,
  Dati BLOB,
  Minimo DOUBLE PRECISION,
  Massimo DOUBLE PRECISION,
  Posminimo INTEGER,
  Posmassimo INTEGER,
  PRIMARY KEY (Id, "Numero sezione")
);

CREATE TABLE FOTOESTE (
  "Codice curva" VARCHAR(20) COLLATE NOCASE PRIMARY KEY,
  EST_Emettenza DOUBLE PRECISION,
  EST_FattoreForma DOUBLE PRECISION
);

-- Look-ups of the curve header: luminaire type and symmetry by code.
CREATE TABLE EU_TIPOA (
  Codice INTEGER PRIMARY KEY,
  "Tipo apparecchio" INTEGER,
  Descrizione VARCHAR(80)
);

CREATE TABLE EU_SIMME (
  Codice INTEGER PRIMARY KEY,
  Simmetria INTEGER,
  Descrizione VARCHAR(80)
);

-- Products, their photometric header and their lamps.
CREATE TABLE PRODOTTI (
  "Prodotto id" INTEGER PRIMARY KEY,
  "Codice prodotto" VARCHAR(40) COLLATE NOCASE UNIQUE,
  Produttore INTEGER,
  Stato INTEGER,
  Famiglia INTEGER,
  "Banca dati" VARCHAR(10),
  Versione VARCHAR(10),
  Formato VARCHAR(20),
  "Protocollo misurazione" VARCHAR(78),
  "Nome apparecchio" VARCHAR(78),
  "Numero apparecchio" VARCHAR(78),
  "Nome file" VARCHAR(8),
  "Codice foto" INTEGER,
  Fotometrica INTEGER,
  "Coefficiente fotometrica" DOUBLE PRECISION,
  "Data misura" TIMESTAMP,
  Responsabile VARCHAR(30),
  Lunghezza_diametro INTEGER,
  Larghezza INTEGER,
  Altezza INTEGER,
  "Lunghezza s_ emittente" INTEGER,
  "Larghezza s_ emittente" INTEGER,
  "Altezza emittente C0" INTEGER,
  "Altezza emittente C90" INTEGER,
  "Altezza emittente C180" INTEGER,
  "Altezza emittente C270" INTEGER,
  "Fattore di scala" DOUBLE PRECISION,
  Inclinazione DOUBLE PRECISION,
  Lampade INTEGER
);

CREATE TABLE PRODUTTO (
  "Prodotto id" INTEGER PRIMARY KEY,
  "Codice prodotto" VARCHAR(40) COLLATE NOCASE UNIQUE,
  Stato INTEGER,
  Fotometrica INTEGER,
  "Coefficiente fotometrica" DOUBLE PRECISION
);

CREATE TABLE PRODLAMP (
  "Prodotto id" INTEGER NOT NULL,
  "Lampada id" INTEGER NOT NULL,
  "Numero lampade" INTEGER,
  Perdite DOUBLE PRECISION,
  PRIMARY KEY ("Prodotto id", "Lampada id")
);

-- LED spectra: 380 nm to 780 nm in steps of 5 nm.
CREATE TABLE SPETTRO (
  Id_spettro INTEGER PRIMARY KEY,
  Spettro VARCHAR(40),
  Descrizione VARCHAR(100),
  Cromaticita VARCHAR(40),
  CCT INTEGER,
  "CCT rated" VARCHAR(20),
  "CRI rated" VARCHAR(20),
  "Flusso fotopico" DOUBLE PRECISION
);

CREATE TABLE SPETTRO_VALORI (
  Id_spettro INTEGER NOT NULL,
  "Lunghezza onda" INTEGER NOT NULL,
  Intensita DOUBLE PRECISION,
  PRIMARY KEY (Id_spettro, "Lunghezza onda")
);

CREATE TABLE LED_ANAG (
  Tipo VARCHAR(20) COLLATE NOCASE NOT NULL,
  Valore VARCHAR(40) COLLATE NOCASE NOT NULL,
  Descrizione VARCHAR(100),
  PRIMARY KEY (Tipo, Valore)
);

-- A LED lamp's spectra are those of the association code "LR" followed by
-- its LED id as five digits.
CREATE TABLE LAMPADE_LED (
  "Id Lampada" INTEGER NOT NULL,
  "Id LED" INTEGER NOT NULL,
  "Spettro Kcolore" INTEGER,
  "Spettro Kpotenza" INTEGER,
  PRIMARY KEY ("Id Lampada", "Id LED")
);
