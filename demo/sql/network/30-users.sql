-- The login of the demo workstation ("Login" and "Password" of section
-- "Tavrel" in Qx_Conf.ini).
INSERT INTO UTENTI (Utente, Password, Diritti) VALUES ('Tavrel', '8461', 10);
