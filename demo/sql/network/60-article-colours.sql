-- The colours in which articles are offered (COLORI_ARTICOLI), which the
-- code-list export lists for parts the configuration leaves without colour.
-- "FPRO" marks a colour no longer offered. The suspension kit of 1.5 m is
-- left with one colour on offer, the 3 m kit and the wall brackets with
-- several; optics and LED boards have none.
INSERT INTO COLORI_ARTICOLI (ARTICOLO, Colore, Stato) VALUES
  ('ZKS1500', '084', NULL),
  ('ZKS1500', '004', 'FPRO'),
  ('ZKS3000', '084', NULL),
  ('ZKS3000', '004', NULL),
  ('ZKS3000', '029', 'FPRO'),
  ('ZB35', '084', NULL),
  ('ZB35', '004', NULL),
  ('ZB50', '084', NULL),
  ('ZB50', '004', NULL),
  ('ZB50', '015', NULL),
  ('ZB70', '084', NULL),
  ('ZB70', '004', NULL);
