-- The network database: system catalogue, users, texts and descriptions.
-- Written for SQLite; the demo builder gives PostgreSQL its own words for
-- AUTOINCREMENT keys, NOCASE collation and BLOB. Text columns compare
-- without case, as the keys of the catalogue and the lookups of the rules expect.

-- One row per data table: key, identity fields, policy, index definitions
-- and the stamp that tells the local cache files whether they are fresh.
CREATE TABLE DB_TABLES (
  TAB_Tabella VARCHAR(64) COLLATE NOCASE PRIMARY KEY,
  TAB_Primary VARCHAR(255) COLLATE NOCASE,
  TAB_BaseTable VARCHAR(64) COLLATE NOCASE,
  TAB_IdentityField0 VARCHAR(64) COLLATE NOCASE,
  TAB_IdentityField1 VARCHAR(64) COLLATE NOCASE,
  TAB_FindKeyMethod INTEGER,
  TAB_BufferCount INTEGER,
  TAB_Policy VARCHAR(40) COLLATE NOCASE,
  TAB_Performance VARCHAR(16) COLLATE NOCASE,
  TAB_Indexes TEXT,
  TAB_LastModified TIMESTAMP
);

CREATE TABLE DB_INDEXES (
  TAI_Tabella VARCHAR(64) COLLATE NOCASE NOT NULL,
  TAI_Progressivo INTEGER NOT NULL,
  PRIMARY KEY (TAI_Tabella, TAI_Progressivo)
);

CREATE TABLE DB_SYSQUERIES (
  QRY_Codice VARCHAR(64) COLLATE NOCASE PRIMARY KEY
);

CREATE TABLE DB_SETS (
  STS_Utente VARCHAR(64) COLLATE NOCASE NOT NULL,
  STS_Tiposet VARCHAR(64) COLLATE NOCASE NOT NULL,
  STS_Chiave1 VARCHAR(128) COLLATE NOCASE NOT NULL,
  STS_Chiave2 VARCHAR(128) COLLATE NOCASE NOT NULL,
  STS_Chiave3 VARCHAR(128) COLLATE NOCASE NOT NULL,
  STS_SETTING TEXT,
  STS_DESCRIZIONE VARCHAR(255),
  PRIMARY KEY (STS_Utente, STS_Tiposet, STS_Chiave1, STS_Chiave2, STS_Chiave3)
);

-- The users the automatic login checks.
CREATE TABLE UTENTI (
  Utente VARCHAR(40) COLLATE NOCASE PRIMARY KEY,
  Password VARCHAR(40),
  Diritti INTEGER
);

-- Standard and user texts by number, one column per language:
-- 0 Italian, 1 English, 2 German, 3 French, 4 Spanish.
CREATE TABLE A2_TRAD (
  Id INTEGER PRIMARY KEY,
  Testi0 VARCHAR(255),
  Testi1 VARCHAR(255),
  Testi2 VARCHAR(255),
  Testi3 VARCHAR(255),
  Testi4 VARCHAR(255)
);

CREATE TABLE A2_TRAU (
  Id INTEGER PRIMARY KEY,
  Testi0 VARCHAR(255),
  Testi1 VARCHAR(255),
  Testi2 VARCHAR(255),
  Testi3 VARCHAR(255),
  Testi4 VARCHAR(255)
);

-- Described items (table type and key) and their descriptions by language
-- number 1..5.
CREATE TABLE A2_TABE (
  TAB_Id INTEGER PRIMARY KEY,
  TAB_TipoTab VARCHAR(8) COLLATE NOCASE NOT NULL,
  TAB_Chiave VARCHAR(64) COLLATE NOCASE NOT NULL,
  UNIQUE (TAB_TipoTab, TAB_Chiave)
);

CREATE TABLE A2_DESN (
  DD_Lingua INTEGER NOT NULL,
  DD_IdTabe INTEGER NOT NULL,
  DD_Descrizione VARCHAR(255),
  DD_Desc2 TEXT,
  PRIMARY KEY (DD_Lingua, DD_IdTabe)
);

CREATE TABLE A2_DESU (
  DU_Lingua INTEGER NOT NULL,
  DU_IdTabe INTEGER NOT NULL,
  DU_Descrizione TEXT,
  PRIMARY KEY (DU_Lingua, DU_IdTabe)
);
