-- The user database: the user's own curves, products, lamps and bodies, in
-- the layout of their network counterparts. No rows in the demo.

CREATE TABLE FOUTMETR (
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

CREATE TABLE FOUTSEZI (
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

CREATE TABLE FOUTPROD (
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

CREATE TABLE FOUTPROU (
  "Prodotto id" INTEGER PRIMARY KEY,
  "Codice prodotto" VARCHAR(40) COLLATE NOCASE UNIQUE,
  Stato INTEGER,
  Fotometrica INTEGER,
  "Coefficiente fotometrica" DOUBLE PRECISION
);

CREATE TABLE FOUTPLAM (
  "Prodotto id" INTEGER NOT NULL,
  "Lampada id" INTEGER NOT NULL,
  "Numero lampade" INTEGER,
  Perdite DOUBLE PRECISION,
  PRIMARY KEY ("Prodotto id", "Lampada id")
);

CREATE TABLE FOUTLAMP (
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

CREATE TABLE FOUTCORP (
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
