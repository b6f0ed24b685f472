INSERT INTO A2_TRAD VALUES (508, 'Attenzione', 'Attention', 'Achtung', 'Attention', 'Atención');
