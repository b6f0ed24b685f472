-- The catalogue row of every table of the demo databases. The text tables
-- change rarely and are kept in local cache files while their stamp says so.
INSERT INTO DB_TABLES (TAB_Tabella, TAB_Primary, TAB_IdentityField0, TAB_BufferCount, TAB_Policy, TAB_LastModified) VALUES
  ('DB_TABLES', 'TAB_Tabella', NULL, 0, 'toco_memory', NULL),
  ('DB_INDEXES', 'TAI_Tabella;TAI_Progressivo', NULL, 0, 'toco_memory', NULL),
  ('DB_SYSQUERIES', 'QRY_Codice', NULL, 0, 'toco_memory', NULL),
  ('DB_SETS', 'STS_Utente;STS_Tiposet;STS_Chiave1;STS_Chiave2;STS_Chiave3', NULL, 0, 'toco_memory', NULL),
  ('UTENTI', 'Utente', NULL, 0, 'toco_memory', NULL),
  ('A2_TRAD', 'Id', NULL, 0, 'toco_memory_local_cached', CURRENT_TIMESTAMP),
  ('A2_TRAU', 'Id', NULL, 0, 'toco_memory_local_cached', CURRENT_TIMESTAMP),
  ('A2_TABE', 'TAB_Id', NULL, 0, 'toco_memory', NULL),
  ('A2_DESN', 'DD_Lingua;DD_IdTabe', NULL, 0, 'toco_memory', NULL),
  ('A2_DESU', 'DU_Lingua;DU_IdTabe', NULL, 0, 'toco_memory', NULL),
  ('CONFIGUR', 'Codice configurazione', NULL, 0, 'toco_memory', NULL),
  ('A2_HAFE', 'HASH_C1;HASH_Progressivo', 'HASH_Id', 0, 'toco_query_on_demand', NULL);
