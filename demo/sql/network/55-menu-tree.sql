-- The hidden catalogue tree: the rows of family 1 under the root key
-- "PROVE", which the main window opens at start-up, one folder with the
-- configurator rows of the demo descriptors. The main window finds the
-- family's row by its caption "Configuratore ZO".
INSERT INTO A2_TREE (TAB_Id, TAB_Famiglia, TAB_Padre, TAB_Sequenza, TAB_Figlio, TAB_PuntDescr, TAB_Descrizione,
                     TAB_Dati, TAB_Rules, TAB_Attributo, TAB_Invisibile) VALUES
  (1, 1, 'PROVE', 1, 'SISTEMI', 0, 'Sistemi', '', '', '', 0),
  (2, 1, 'SISTEMI', 1, 'ZO', 0, 'Configuratore ZO', '', 'ZO', '', 0),
  (3, 1, 'SISTEMI', 2, 'ZOMINI', 0, 'Configuratore ZO mini', '', 'ZOMINI', '', 0);
