-- The local workstation database.

-- One row per configuration code: the folders the workstation works in.
CREATE TABLE CONFIGUR (
  "Codice configurazione" VARCHAR(40) COLLATE NOCASE PRIMARY KEY,
  "Dir database lavoro" VARCHAR(255),
  "Dir database privato" VARCHAR(255),
  "Descrizione" VARCHAR(80),
  "Stazione" VARCHAR(80),
  "Utilizzatore" VARCHAR(80),
  "Dir progetti" VARCHAR(255),
  "Dir verifiche INTERNI" VARCHAR(255),
  "Dir verifiche ESTERNI" VARCHAR(255),
  "Dir curve INTERNI" VARCHAR(255),
  "Dir curve ESTERNI" VARCHAR(255),
  "Dir composizioni" VARCHAR(255),
  "Dir simboli DXF" VARCHAR(255),
  "Dir piantine DXF" VARCHAR(255),
  "Dir stampa" VARCHAR(255),
  "Dir distinte" VARCHAR(255),
  "Dir tmp" VARCHAR(255),
  "Dir fotografie" VARCHAR(255),
  "Dir disegni" VARCHAR(255),
  "Dir ambientazioni" VARCHAR(255),
  "Dir textures" VARCHAR(255),
  "Dir arredi" VARCHAR(255)
);

-- Configuration texts of the local workstation and the numbers the database
-- gave them.
CREATE TABLE A2_HAFE (
  HASH_Id INTEGER PRIMARY KEY AUTOINCREMENT,
  HASH_C1 DOUBLE PRECISION NOT NULL,
  HASH_Progressivo INTEGER NOT NULL,
  HASH_CX TEXT,
  UNIQUE (HASH_C1, HASH_Progressivo)
);

-- The shared set-up of the demo; the start-up rewrites it from the settings.
INSERT INTO CONFIGUR VALUES ('DEFAULT', '{WORKSPACE}Data/', '{WORKSPACE}Private/', 'Default', 'DEMO', 'Demo',
  '{WORKSPACE}Projects/', '{WORKSPACE}ProjectsInteriors/', '{WORKSPACE}ProjectsExteriors/', 'ACCESS', 'Tavrel',
  '{WORKSPACE}Lds/', '{WORKSPACE}Symbols/', '{WORKSPACE}Drawings/', '{WORKSPACE}Out/', '{WORKSPACE}Out/',
  '{WORKSPACE}Temp/', '{WORKSPACE}Pictures/', '{WORKSPACE}Pictures/', '{WORKSPACE}Pictures/',
  '{WORKSPACE}Textures/', '{WORKSPACE}Furnitures/');
