#!/usr/bin/env python3
"""Writes the Zo demo family: the descriptor sources demo/lds/ZO.lds and
demo/lds/ZOMINI.lds, and demo/sql/network/50-zo-family.sql with the family's
rules, part codes and articles.

ZO is a modular linear LED luminaire: a profile in three sizes, cut into
standard modules by its rules, with four mountings, four optics, four light
sources, three drivers and a group of accessories. ZOMINI is a fixed-length
sibling without rules. The drawings they place are demo/drawings. Run it again
after a change, with the project built (the catalogue text files are written
by its zo-textfile):  /usr/bin/python3 demo/family/make_family.py
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEMO = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(DEMO, "drawings"))

from make_drawings import MODULE_LENGTHS, OPTICS, PROFILES  # noqa: E402

LANGUAGES = ("ITA", "ING", "TED", "FRA", "SPA")
SLOTS = 5  # the longest profile is four 1,400 modules; the rules never use more than five
SOURCES = ("LED830", "LED840", "LED830HO", "LED840HO")
FINISHES = ("084", "004", "015", "029")  # white, black, grey aluminium, bronze
DRIVERS = ("ONOFF", "DALI", "DALIEM")
MOUNTINGS = ("SOSP", "PLAF", "PARETE", "INCASSO")
# Length limits of each profile (mm), enforced by the length rule.
LENGTH_LIMITS = {"ZO35": (560, 3360), "ZO50": (560, 4480), "ZO70": (840, 5600)}
# Photometry of each optic, and the flux factor of each source against the 840 standard board.
CURVES = {"OPAL": "ZD-COS", "MPR": "ZD-BAT", "DARK": "ZD-NB40", "WW": "ZD-WW"}
FLUX = {"LED830": 0.95, "LED840": 1.0, "LED830HO": 1.4, "LED840HO": 1.5}
# Lamps (id): power (W), flux (lm) and colour temperature of one module's board, per 280 mm of LEDs.
LAMPS = {"LED830": (101, 5.0, 700, 3000), "LED840": (102, 5.0, 740, 4000),
         "LED830HO": (103, 7.5, 1000, 3000), "LED840HO": (104, 7.5, 1060, 4000)}
# Driver losses of each module's board (W): the photometric data and the power rule both add them,
# so that the panel, the sheets and the exported luminaire give the same system power.
BOARD_LOSSES = 0.5


def texts(*words):
    return dict(zip(LANGUAGES, words))


def described(lines, prefix, descriptions):
    for language in LANGUAGES:
        lines.append(f" {prefix}_{language} {descriptions[language]}")


# ---------------------------------------------------------------------------
# Descriptor ZO


# Captions by text number (A2_TRAD), so that a change of language shows them in
# the new language although the compiled descriptor keeps the texts of the
# language it was compiled in. Numbered from CAPTION_BASE in order of use.
CAPTION_BASE = 205001
CAPTIONS = []


def caption_number(descr):
    if descr not in CAPTIONS:
        CAPTIONS.append(descr)
    return CAPTION_BASE + CAPTIONS.index(descr)


def attribute(lines, name, kind, values, default=None, descr=None, query=None, extra=()):
    lines.append("ATTRIB")
    lines.append(f" NAME {name}")
    if descr:
        lines.append(f" TDESCRIPTION {caption_number(descr)}")
        described(lines, "DESCR", descr)
    if query:
        described(lines, "QUERY", query)
    if kind:
        lines.append(f" TYPE {kind}")
    lines.append(f" VALUES {' '.join(values)}")
    if default is not None:
        lines.append(f" DEFAULT {default}")
    lines.extend(" " + line if not line.startswith("  ") else line for line in extra)
    lines.append("END")
    lines.append("")


def insert(lines, name, drawing, descr):
    lines.append("INSERT")
    lines.append(f" NAME {name}")
    described(lines, "DESCR", descr)
    lines.append(f" FILE {drawing}.dxf")
    lines.append(" POSITION 0 0 0")
    lines.append("END")
    lines.append("")


def tilted_inserts():
    """The inserts the wall version's tilt turns: everything hung on the profile."""
    names = []
    for k in range(1, SLOTS + 1):
        names += [f"MOD{k}", f"OTT{k}", f"LED{k}"]
    return names + ["TESTA", "TESTB"]


def zo_descriptor():
    lines = [
        "/ Zo: modular linear LED luminaire. The rules that cut the length into",
        "/ modules, place the parts and choose the photometry are in A2_SETS (owner ZO).",
        "SYMBOL",
        " NAME ZO",
        " DATE 12/12/26",
    ]
    title = texts("Zo - apparecchio lineare modulare LED", "Zo - modular linear LED luminaire",
                  "Zo - modulare LED-Lichtlinie", "Zo - luminaire linéaire modulaire LED",
                  "Zo - luminaria lineal modular LED")
    lines.append(f" TDESCRIPTION {caption_number(title)}")
    described(lines, "DESCR", title)
    lines += [" RULE_BASED", " TYPE INTERNI", " CENTER 0 0 0", " VISUALIZE -100 -150 -50 5700 150 1200"]
    for k in range(1, SLOTS + 1):
        # Placed by the source rule at the centre of module k; a missing module has no source.
        lines.append(f" SOURCE LED{k} {280 + 1400 * (k - 1)} 0 0 0 0 -1 FLUSSO")
    lines += ["END", ""]

    # The panel's five groups, in the layout the composition scan, the
    # configuration document and the sheets read: G01 the general choices,
    # G02 the branches (one side, GRAMO1, with its length two places after
    # it), GE00 one element per module (GER_ its side, GET_ its type, GEC_ its
    # article, GEL_ its length four places after the group start), MP01 the
    # electrical data, then the accessories. Every group start's value is a
    # body code whose description the summary prints after the caption.
    attribute(lines, "G01", "GERARCHIA_START", ["ZOGEN"], None,
              texts("Generali", "General", "Allgemein", "Général", "General"))
    # The main window opens the family on the first value of its first price-list
    # attribute: the default profile comes first, so the window starts where the
    # descriptor's default does.
    attribute(lines, "LINEA", "LISTINO", ["ZO50"] + [line for line in PROFILES if line != "ZO50"], "ZO50",
              texts("Profilo", "Profile", "Profil", "Profilé", "Perfil"),
              texts("Quale profilo?", "Which profile?", "Welches Profil?", "Quel profilé ?", "¿Qué perfil?"),
              extra=("FLAGS 1", "PRIORITY 9"))
    attribute(lines, "MONTAGGIO", "LISTINO", MOUNTINGS, "SOSP",
              texts("Montaggio", "Mounting", "Montage", "Montage", "Montaje"),
              texts("Come va montato?", "How is it mounted?", "Wie wird montiert?", "Quel montage ?",
                    "¿Qué montaje?"),
              extra=("PRIORITY 8",))
    attribute(lines, "FINITURA", "COLORE", FINISHES, "084",
              texts("Finitura", "Finish", "Oberfläche", "Finition", "Acabado"),
              texts("Quale finitura?", "Which finish?", "Welche Oberfläche?", "Quelle finition ?",
                    "¿Qué acabado?"),
              extra=("CONSTRAINTS 1", "  029 LINEA ZO50 ZO70"))
    attribute(lines, "OTTICA", "LISTINO", OPTICS, "OPAL",
              texts("Ottica", "Optic", "Optik", "Optique", "Óptica"),
              texts("Quale ottica?", "Which optic?", "Welche Optik?", "Quelle optique ?", "¿Qué óptica?"),
              extra=("PRIORITY 7",))
    attribute(lines, "SORGENTE", "SORGENTE", SOURCES, "LED840",
              texts("Sorgente luminosa", "Light source", "Lichtquelle", "Source lumineuse", "Fuente de luz"),
              texts("Quale sorgente?", "Which light source?", "Welche Lichtquelle?", "Quelle source ?",
                    "¿Qué fuente de luz?"),
              extra=("PRIORITY 6",))
    attribute(lines, "TIPOLAMP", "STRUTTURA", ("LED", "LEDMOD"), "LED",
              texts("Tipo di LED", "LED type", "LED-Typ", "Type de LED", "Tipo de LED"),
              extra=("CONSTRAINTS 2", "  LED SORGENTE LED830 LED840", "  LEDMOD SORGENTE LED830HO LED840HO"))
    attribute(lines, "ALIMENTATORE", "LISTINO", DRIVERS, "DALI",
              texts("Alimentatore", "Driver", "Betriebsgerät", "Alimentation", "Equipo"),
              texts("Quale alimentatore?", "Which driver?", "Welches Betriebsgerät?", "Quelle alimentation ?",
                    "¿Qué equipo?"),
              extra=("PRIORITY 5",))
    attribute(lines, "G01_END", "GERARCHIA_END", ["DUMMY"])
    attribute(lines, "G02", "GERARCHIA_START", ["ZOLATI"], None,
              texts("Lati", "Sides", "Seiten", "Côtés", "Lados"))
    attribute(lines, "GRAMO1", "GERARCHIA_START", ["LATO1"], None,
              texts("Lato 1", "Side 1", "Seite 1", "Côté 1", "Lado 1"))
    attribute(lines, "FORMA1", "STRUTTURA", ["LINEARE"], "LINEARE",
              texts("Forma", "Shape", "Form", "Forme", "Forma"))
    attribute(lines, "LUNGHEZZA", "MISURA 560 5600", ["0"], "1120",
              texts("Lunghezza (mm)", "Length (mm)", "Länge (mm)", "Longueur (mm)", "Longitud (mm)"),
              texts("Lunghezza in mm", "Length in mm", "Länge in mm", "Longueur en mm", "Longitud en mm"))
    attribute(lines, "GRAMO1_END", "GERARCHIA_END", ["DUMMY"])
    attribute(lines, "G02_END", "GERARCHIA_END", ["DUMMY"])
    attribute(lines, "GE00", "GERARCHIA_START", ["ZOMODULI"], None,
              texts("Moduli", "Modules", "Module", "Modules", "Módulos"))
    for k in range(1, SLOTS + 1):
        attribute(lines, f"GEM{k}", "GERARCHIA_START", ["MODULO"], None,
                  texts(f"Modulo {k}", f"Module {k}", f"Modul {k}", f"Module {k}", f"Módulo {k}"))
        attribute(lines, f"GER_{k}", "", ["1"], "1", texts("Lato", "Side", "Seite", "Côté", "Lado"),
                  extra=("FLAGS 4",))
        attribute(lines, f"GET_{k}", "STRUTTURA", ["MODSTD"], "MODSTD",
                  texts("Tipo", "Type", "Typ", "Type", "Tipo"))
        attribute(lines, f"GEC_{k}", "TESTO", ["0"], "0",
                  texts("Articolo", "Article", "Artikel", "Article", "Artículo"), extra=("FLAGS 8",))
        attribute(lines, f"GEL_{k}", "TESTO", ["0"], "0",
                  texts("Lunghezza (mm)", "Length (mm)", "Länge (mm)", "Longueur (mm)", "Longitud (mm)"))
        attribute(lines, f"GEM{k}_END", "GERARCHIA_END", ["DUMMY"])
    attribute(lines, "GE00_END", "GERARCHIA_END", ["DUMMY"])
    attribute(lines, "MP01", "GERARCHIA_START", ["ZODATI"], None,
              texts("Dati elettrici", "Electrical data", "Elektrische Daten", "Données électriques",
                    "Datos eléctricos"))
    attribute(lines, "POTENZA", "TESTO", ["0"], "0",
              texts("Potenza (W)", "Power (W)", "Leistung (W)", "Puissance (W)", "Potencia (W)"))
    attribute(lines, "FLUSSOTOT", "TESTO", ["0"], "0",
              texts("Flusso luminoso (lm)", "Luminous flux (lm)", "Lichtstrom (lm)", "Flux lumineux (lm)",
                    "Flujo luminoso (lm)"))
    attribute(lines, "MP01_END", "GERARCHIA_END", ["DUMMY"])
    attribute(lines, "ACCESSORI", "GERARCHIA_START", ["ZOACC"], None,
              texts("Accessori", "Accessories", "Zubehör", "Accessoires", "Accesorios"))
    attribute(lines, "SOSPENSIONE", "STRUTTURA", ("KS1500", "KS3000", "NESSUNO"), "KS1500",
              texts("Kit di sospensione", "Suspension kit", "Pendelset", "Kit de suspension", "Kit de suspensión"))
    attribute(lines, "TESTATE", "STRUTTURA", ("TPS", "TPC"), "TPS",
              texts("Testate", "End caps", "Endkappen", "Embouts", "Tapas"))
    attribute(lines, "STAFFA", "STRUTTURA", ("ST1", "NESSUNO"), "ST1",
              texts("Staffa a parete", "Wall bracket", "Wandhalter", "Support mural", "Soporte de pared"))
    attribute(lines, "ACCESSORI_FINE", "GERARCHIA_END", ["DUMMY"])

    lines += ["FOTOM", " NAME FLUSSO"]
    described(lines, "DESCR", texts("Emissione del modulo", "Module light output", "Lichtaustritt des Moduls",
                                    "Émission du module", "Emisión del módulo"))
    lines += [" ATTRIB OTTICA SORGENTE", f" VALUES {len(OPTICS) * len(SOURCES)}"]
    for optic in OPTICS:
        for source in SOURCES:
            lines.append(f"  {optic} {source} {CURVES[optic]} {FLUX[source]:g}")
    lines += ["END", ""]

    for k in range(1, SLOTS + 1):
        module = texts(f"modulo {k}", f"module {k}", f"Modul {k}", f"module {k}", f"módulo {k}")
        for name, drawing, part in (("MOD", "ZO50_P1120", PART_TEXTS["P"]), ("OTT", "ZO50_OPAL1120", OPTIC_TEXTS),
                                    ("LED", "ZO50_LED1120", PART_TEXTS["LED"]),
                                    ("CORN", "ZO50_RF1120", PART_TEXTS["RF"])):
            insert(lines, f"{name}{k}", drawing, {k2: f"{part[k2]}, {module[k2]}" for k2 in LANGUAGES})
    for end, where in (("A", texts("iniziale", "start", "Anfang", "début", "inicial")),
                       ("B", texts("finale", "far end", "Ende", "fin", "final"))):
        insert(lines, f"TEST{end}", "ZO50_CAP", {k: f"{END_CAP_TEXTS[k]}, {where[k]}" for k in LANGUAGES})
        insert(lines, f"CORN{end}", "ZO50_RFEND", {k: f"{PART_TEXTS['RF'][k]}, {where[k]}" for k in LANGUAGES})
    for k in (1, 2):
        insert(lines, f"SOSP{k}", "ZO_SUSP", {k2: f"{SUSPENSION_TEXTS[k2]} {k}" for k2 in LANGUAGES})
        insert(lines, f"STAFFA{k}", "ZO_WALLBR", {k2: f"{ACCESSORY_TEXTS['ST1'][k2]} {k}" for k2 in LANGUAGES})

    lines += ["ANGLE", " NAME INCLINAZIONE"]
    tilt = texts("Inclinazione", "Tilt", "Neigung", "Inclinaison", "Inclinación")
    lines.append(f" TDESCRIPTION {caption_number(tilt)}")
    described(lines, "DESCR", tilt)
    described(lines, "QUERY", texts("Inclinazione (gradi)", "Tilt (degrees)", "Neigung (Grad)",
                                    "Inclinaison (degrés)", "Inclinación (grados)"))
    lines += [" TYPE ELEVAZIONE", " RANGE 0 30", " DEFAULT 0"]
    lines += [f" ACTON {name} X 1" for name in tilted_inserts()]
    lines += ["END", ""]
    return lines


# ---------------------------------------------------------------------------
# Descriptor ZOMINI: a fixed 560 mm ZO35 without rules, its parts chosen by
# the inserts' own conditions.


def zomini_descriptor():
    lines = [
        "/ Zo Mini: the 560 mm Zo 35 as one fixed article, without rules.",
        "SYMBOL",
        " NAME ZOMINI",
        " DATE 12/12/26",
    ]
    described(lines, "DESCR", texts("Zo Mini - apparecchio LED 560 mm", "Zo Mini - 560 mm LED luminaire",
                                    "Zo Mini - LED-Leuchte 560 mm", "Zo Mini - luminaire LED 560 mm",
                                    "Zo Mini - luminaria LED 560 mm"))
    lines += [" TYPE INTERNI", " VISUALIZE -50 -50 -20 620 50 80", " SOURCE LED 280 0 0 0 0 -1 OTTICA", "END", ""]
    attribute(lines, "LINEA", "LISTINO", ["ZO35"], "ZO35",
              texts("Profilo", "Profile", "Profil", "Profilé", "Perfil"), extra=("FLAGS 1",))
    attribute(lines, "OTTICA", "LISTINO", ("OPAL", "MPR"), "OPAL",
              texts("Ottica", "Optic", "Optik", "Optique", "Óptica"))
    attribute(lines, "SORGENTE", "SORGENTE", ("LED830", "LED840"), "LED840",
              texts("Sorgente luminosa", "Light source", "Lichtquelle", "Source lumineuse", "Fuente de luz"))
    attribute(lines, "FINITURA", "COLORE", ("084", "004"), "084",
              texts("Finitura", "Finish", "Oberfläche", "Finition", "Acabado"))
    lines += ["FOTOM", " NAME OTTICA", " ATTRIB OTTICA", " VALUES 2", "  OPAL ZD-COS", "  MPR ZD-BAT", "END", ""]
    parts = [("CORPO", "ZO35_P0560", None, "0 0 0", ("Profilo", "Profile")),
             ("OPALE", "ZO35_OPAL0560", "OTTICA OPAL", "0 0 0", ("Ottica opale", "Opal optic")),
             ("PRISMI", "ZO35_MPR0560", "OTTICA MPR", "0 0 0", ("Ottica microprismatica", "Microprismatic optic")),
             ("LED", "ZO35_LED0560", None, "0 0 0", ("Scheda LED", "LED board")),
             ("TESTA", "ZO35_CAP", None, "0 0 0", ("Testata", "End cap")),
             ("TESTB", "ZO35_CAP", None, "560 0 0", ("Testata", "End cap"))]
    for name, drawing, condition, position, descr in parts:
        lines += ["INSERT", f" NAME {name}", f" DESCR_ITA {descr[0]}", f" DESCR_ING {descr[1]}",
                  f" FILE {drawing}.dxf", f" POSITION {position}"]
        if name == "TESTB":
            lines.append(" ROTATION 180 Z")
        if name in ("CORPO", "TESTA", "TESTB"):
            lines.append(" COLOR FINITURA")
        if condition:
            lines.append(f" ONLYIF {condition}")
        lines += ["END", ""]
    return lines


# ---------------------------------------------------------------------------
# Rules of ZO. Every formula is a rule text of the configuration core; the
# functions of ZO_INIT are defined once after each load of the descriptor.
# Every part stands on side 1 (HOLDER3), the only side of a linear luminaire.
# zo-modules cuts LUNGHEZZA into standard modules (zo-modules-of any length):
# the closest combination, and among equally close ones with as many modules
# the one with the longest first module, so that a length always gives the
# same modules. A function calls only functions defined above it: the reader
# binds a call to the function it knows when it reads the call.

INIT = """
(defun zo-height () (cond ((= LINEA "ZO35") 50.0) ((= LINEA "ZO70") 90.0) (T 70.0)))
(defun zo-width () (cond ((= LINEA "ZO35") 35.0) ((= LINEA "ZO70") 70.0) (T 50.0)))
(defun zo-limits () (cond ((= LINEA "ZO35") (list 560 3360)) ((= LINEA "ZO70") (list 840 5600)) (T (list 560 4480))))
(defun zo-modules-of (wanted / found best)
  (setq found (LV_Combine wanted 2 0 0
                          (list 560 840 1120 1400) (list "560" "840" "1120" "1400")
                          (list 1400 1120 840 560) (list "1400" "1120" "840" "560") 1))
  (if found
    (progn
      (setq best (car found))
      (foreach candidate found
        (if (and (= (abs (nth 5 candidate)) (abs (nth 5 best))) (= (nth 6 candidate) (nth 6 best))
                 (> (car (car candidate)) (car (car best))))
          (setq best candidate)))
      (car best))
    nil))
(defun zo-modules () (zo-modules-of (atof LUNGHEZZA)))
(defun zo-offset (modules k / x i)
  (setq x 0.0 i 1)
  (while (< i k) (setq x (+ x (nth (1- i) modules)) i (1+ i)))
  x)
(defun zo-total (modules / x) (setq x 0.0) (foreach l modules (setq x (+ x l))) x)
(defun zo-built-length (wanted / modules)
  (setq modules (zo-modules-of wanted))
  (if modules (zo-total modules) wanted))
(defun zo-slot (name) (atoi (substr name (strlen name) 1)))
(defun zo-len4 (l / s) (setq s (itoa (fix (+ l 0.5)))) (while (< (strlen s) 4) (setq s (strcat "0" s))) s)
(defun zo-code (kind len) (LV_GCode (list "ZO_PARTE" LINEA kind len) 1))
(defun zo-accessory (value) (LV_GCode (list "ZO_ACCESSORIO" LINEA value) 1))
(defun zo-index (value values / i found)
  (setq i 1 found 0)
  (foreach v values (if (= v value) (setq found i)) (setq i (1+ i)))
  found)
(defun zo-with (keys key value) (if (= value "") keys (cons (list key value) keys)))
(defun zo-part (file-kind code-kind colour lamp / modules k len keys)
  (setq modules (zo-modules) k (zo-slot INSERT$))
  (if (and modules (<= k (length modules)))
    (progn
      (setq len (zo-len4 (nth (1- k) modules)))
      (setq keys (list (list 'GRFILE (strcat LINEA "_" file-kind len ".dxf"))
                       (list 'CODE (zo-code code-kind len))
                       (list 'POSITION (list (zo-offset modules k) 0.0 0.0))
                       (list 'HOLDER3 1)))
      (zo-with (zo-with keys 'COLOR colour) 'LAMP lamp))
    nil))
(defun zo-end-piece (drawing code colour / modules keys)
  (setq modules (zo-modules))
  (if modules
    (progn
      (setq keys (list (list 'GRFILE (strcat drawing ".dxf")) (list 'CODE code) (list 'HOLDER3 1)))
      (setq keys (zo-with keys 'COLOR colour))
      (if (= (substr INSERT$ (strlen INSERT$) 1) "B")
        (cons (list 'POSITION (list (zo-total modules) 0.0 0.0)) (cons (list 'ROTATION (list 'Z 180.0)) keys))
        (cons (list 'POSITION (list 0.0 0.0 0.0)) keys)))
    nil))
(defun zo-hung (name / modules x)
  (setq modules (zo-modules))
  (if modules
    (progn
      (setq x (if (= (zo-slot name) 1) (min 150.0 (/ (zo-total modules) 4.0))
                  (max (- (zo-total modules) 150.0) (* (zo-total modules) 0.75))))
      (list (list 'POSITION (list x 0.0 (zo-height))) (list 'HOLDER3 1)))
    nil))
(defun zo-source (/ modules k)
  (setq modules (zo-modules) k (zo-slot SOURCE$))
  (if (and modules (<= k (length modules)))
    (list SOURCE$ (/ (nth (1- k) modules) 2.0) 0.0 0.0 0.0 0.0 -1.0 "FLUSSO")
    nil))
(defun zo-module-length (name / modules k)
  (setq modules (zo-modules) k (zo-slot name))
  (if (and modules (<= k (length modules))) (nth (1- k) modules) nil))
(defun zo-boards (/ modules) (setq modules (zo-modules)) (if modules (/ (zo-total modules) 280.0) 0.0))
(defun zo-rounded (x) (itoa (fix (+ x 0.5))))
(defun zo-figure (x) (LV_FormatFloat "0.##" x))
(defun zo-per-board (values / i)
  (setq i (zo-index SORGENTE (list SOURCES_LIST)))
  (if (> i 0) (* (zo-boards) (nth (1- i) values)) 0.0))
(defun zo-power (watts losses / lamps)
  (setq lamps (zo-per-board watts))
  (if (> lamps 0) (+ lamps (* (length (zo-modules)) losses)) 0.0))
(defun zo-explain-refusal (current allowed message)
  (if (and (not allowed) (= VALUE$ current)) (showmessage (LV_Trad message))))
(defun zo-tuple (/ optic source)
  (setq optic (zo-index OTTICA (list OPTICS_LIST))
        source (zo-index SORGENTE (list SOURCES_LIST)))
  (if (and (> optic 0) (> source 0))
    (list (+ (* (1- optic) SOURCE_COUNT) source)
          (nth (1- optic) (list CURVES_LIST))
          (nth (1- source) (list FLUX_LIST)))
    nil))
"""
INIT = (INIT.replace("OPTICS_LIST", " ".join(f'"{o}"' for o in OPTICS))
        .replace("SOURCES_LIST", " ".join(f'"{s}"' for s in SOURCES))
        .replace("SOURCE_COUNT", str(len(SOURCES)))
        .replace("CURVES_LIST", " ".join(f'"{CURVES[o]}"' for o in OPTICS))
        .replace("FLUX_LIST", " ".join(f"{FLUX[s]:g}" for s in SOURCES)))
# The power and flux rules name each source's figures in the order of SOURCES.
FIGURES = {"WATTS_LIST": " ".join(f"{LAMPS[s][1]:g}" for s in SOURCES),
           "LUMENS_LIST": " ".join(f"{LAMPS[s][2]:g}" for s in SOURCES)}

FORMULAS = {
    "ZO_INIT": INIT,
    "ZO_SEMPRE": "T",
    # Module k of the elements group is there while the length gives k modules.
    "ZO_SE_MODULO": "(zo-module-length ATTRIB$)",
    # The module's length, its profile's article, and the luminaire's power and
    # flux (one board per 280 mm), as the texts of the panel and the sheets. The
    # power is the system power: the boards and the driver losses of each module,
    # as the exported luminaire sums them from the photometric data.
    "ZO_MODULO_LUNGHEZZA": """
(setq DEFAULT$ (if (zo-module-length ATTRIB$) (zo-rounded (zo-module-length ATTRIB$)) "0"))
T""",
    "ZO_MODULO_ARTICOLO": """
(setq DEFAULT$ (if (zo-module-length ATTRIB$) (zo-code "P" (zo-len4 (zo-module-length ATTRIB$))) "0"))
T""",
    "ZO_POTENZA": """
(setq DEFAULT$ (zo-figure (zo-power (list WATTS_LIST) BOARD_LOSSES)))
T""",
    "ZO_FLUSSO": """
(setq DEFAULT$ (zo-rounded (zo-per-board (list LUMENS_LIST))))
T""",
    "ZO_SE_SOSPESO": '(= MONTAGGIO "SOSP")',
    "ZO_SE_PARETE": '(= MONTAGGIO "PARETE")',
    # The length limits follow the profile; a length left outside them by a change of profile
    # is brought to the nearest limit and the passes run again. Inside them, a length the
    # modules cannot make becomes the nearest one they make, and the user is told: the panel,
    # the views and the sheets then all give the length that is built.
    "ZO_VINCOLI_LUNGHEZZA": """
(setq MIN$ (car (zo-limits)) MAX$ (cadr (zo-limits)))
(cond ((< (atof VALUE$) MIN$) (setq DEFAULT$ (itoa MIN$) GEN_LOOP_ENGINE$ T))
      ((> (atof VALUE$) MAX$) (setq DEFAULT$ (itoa MAX$) GEN_LOOP_ENGINE$ T))
      ((/= (zo-built-length (atof VALUE$)) (atof VALUE$))
       (setq DEFAULT$ (zo-rounded (zo-built-length (atof VALUE$))) GEN_LOOP_ENGINE$ T)
       (showmessage (LV_StringReplace (LV_Trad MESSAGE_LENGTH) "%1" DEFAULT$))))
T""",
    # The asymmetric wall-washer is only offered on the wall. A rule that refuses
    # its attribute's current value tells the user why, once: the engine then
    # puts the first value it allows in its place and asks no more about it.
    "ZO_VINCOLI_OTTICA": """
(setq ON$ (if (= MONTAGGIO "PARETE") (list "OPAL" "MPR" "DARK" "WW") (list "OPAL" "MPR" "DARK")))
(zo-explain-refusal OTTICA (member VALUE$ ON$) MESSAGE_WW)
T""",
    # The high-output boards need the larger profiles.
    "ZO_VINCOLI_SORGENTE": """
(setq OFF$ (if (= LINEA "ZO35") (list "LED830HO" "LED840HO") (list "NESSUNO")))
(zo-explain-refusal SORGENTE (not (member VALUE$ OFF$)) MESSAGE_HO)
T""",
    # No room for the emergency battery in the small profile.
    "ZO_VINCOLI_ALIMENTATORE": """
(setq ON$ (if (= LINEA "ZO35") (list "ONOFF" "DALI") (list "ONOFF" "DALI" "DALIEM")))
(setq DESCRIPTION$ (list "ON/OFF" "DALI" "DALI EM 3h"))
(zo-explain-refusal ALIMENTATORE (member VALUE$ ON$) MESSAGE_EM)
T""",
    "ZO_DISEGNO_PROFILO": '(zo-part "P" "P" FINITURA "")',
    "ZO_DISEGNO_OTTICA": '(zo-part OTTICA OTTICA "" "")',
    "ZO_DISEGNO_LED": '(zo-part "LED" SORGENTE "" (if (= TIPOLAMP "LEDMOD") SORGENTE ""))',
    "ZO_DISEGNO_CORNICE": '(if (= MONTAGGIO "INCASSO") (zo-part "RF" "RF" FINITURA "") nil)',
    "ZO_DISEGNO_TESTATA": '(zo-end-piece (strcat LINEA "_CAP") (zo-accessory TESTATE) FINITURA)',
    "ZO_DISEGNO_CORNICE_FINE":
        '(if (= MONTAGGIO "INCASSO") (zo-end-piece (strcat LINEA "_RFEND") (zo-code "RFEND" "") FINITURA) nil)',
    "ZO_DISEGNO_SOSPENSIONE": """
(if (and (= MONTAGGIO "SOSP") (/= SOSPENSIONE "NESSUNO"))
  (append (zo-hung INSERT$)
          (list (list 'CODE (zo-accessory SOSPENSIONE))
                (list 'SCALE (list 1.0 1.0 (if (= SOSPENSIONE "KS3000") 3.0 1.5)))))
  nil)""",
    "ZO_DISEGNO_STAFFA": """
(if (and (= MONTAGGIO "PARETE") (/= STAFFA "NESSUNO"))
  (append (zo-hung INSERT$)
          (list (list 'CODE (zo-accessory STAFFA)) (list 'COLOR FINITURA)))
  nil)""",
    # One source at the middle of each module, pointing down; the position is
    # in the frame of the module's LED board, which the scene places.
    "ZO_SORGENTE": "(zo-source)",
    # The tuple of the optic and the source, in the order of the FOTOM table.
    "ZO_TUPLA": "(zo-tuple)",
}

# What a constraint rule tells the user when it refuses the value an attribute
# holds (a change elsewhere made it impossible), by text number in A2_TRAD, so
# that the message comes in the user's language; the engine then chooses the
# attribute's first allowed value, which each text names.
RULE_MESSAGES = {
    "MESSAGE_WW": (205101, texts(
        "L'ottica wall-washer è solo per il montaggio a parete: l'apparecchio ha ora il diffusore opale.",
        "The wall-washer optic is for wall mounting only: the luminaire now has the opal diffuser.",
        "Die Wandfluter-Optik gibt es nur für die Wandmontage: die Leuchte hat jetzt den opalen Diffusor.",
        "L'optique wall-washer est réservée au montage mural : le luminaire a maintenant le diffuseur opale.",
        "La óptica bañador de pared es solo para montaje en pared: la luminaria tiene ahora el difusor opal.")),
    "MESSAGE_HO": (205102, texts(
        "Le schede LED ad alta emissione richiedono il profilo Zo 50 o Zo 70: lo Zo 35 ha ora la scheda LED "
        "standard 3000 K.",
        "High-output LED boards need the Zo 50 or Zo 70 profile: the Zo 35 now has the standard 3000 K LED board.",
        "LED-Platinen mit hoher Leistung brauchen das Profil Zo 50 oder Zo 70: die Zo 35 hat jetzt die "
        "Standard-LED-Platine 3000 K.",
        "Les cartes LED haute puissance demandent le profilé Zo 50 ou Zo 70 : le Zo 35 a maintenant la carte LED "
        "standard 3000 K.",
        "Las placas LED de alta potencia requieren el perfil Zo 50 o Zo 70: el Zo 35 tiene ahora la placa LED "
        "estándar 3000 K.")),
    "MESSAGE_EM": (205103, texts(
        "Il kit di emergenza 3 h non entra nel profilo Zo 35: l'apparecchio ha ora l'alimentatore on/off.",
        "The 3 h emergency kit does not fit in the Zo 35 profile: the luminaire now has the on/off driver.",
        "Das 3-h-Notlichtset passt nicht in das Profil Zo 35: die Leuchte hat jetzt das Betriebsgerät Ein/Aus.",
        "Le kit de secours 3 h ne tient pas dans le profilé Zo 35 : le luminaire a maintenant le driver on/off.",
        "El kit de emergencia 3 h no cabe en el perfil Zo 35: la luminaria tiene ahora el driver on/off.")),
    # The length rule's word when it puts the nearest length the modules make in
    # place of the one asked for; %1 is that length.
    "MESSAGE_LENGTH": (205104, texts(
        "I moduli del profilo vanno a passi di 280 mm: la lunghezza è ora %1 mm, la più vicina a quella richiesta.",
        "The profile's modules come in steps of 280 mm: the length is now %1 mm, the nearest to the one asked for.",
        "Die Module des Profils gibt es in Schritten von 280 mm: die Länge ist jetzt %1 mm, die nächste zur "
        "verlangten.",
        "Les modules du profilé vont par pas de 280 mm : la longueur est maintenant de %1 mm, la plus proche de "
        "celle demandée.",
        "Los módulos del perfil van en pasos de 280 mm: la longitud es ahora %1 mm, la más cercana a la "
        "pedida.")),
}


def with_figures(text):
    text = text.replace("WATTS_LIST", FIGURES["WATTS_LIST"]).replace("LUMENS_LIST", FIGURES["LUMENS_LIST"])
    text = text.replace("BOARD_LOSSES", f"{BOARD_LOSSES:g}")
    for name, (number, _) in RULE_MESSAGES.items():
        text = text.replace(name, str(number))
    return text


FORMULAS = {name: with_figures(text) for name, text in FORMULAS.items()}


def bindings():
    rows = [("ON_ATTRIB_ONLYIF", "SOSPENSIONE", "ZO_SE_SOSPESO"),
            ("ON_ATTRIB_ONLYIF", "STAFFA", "ZO_SE_PARETE"),
            ("ON_ATTRIB_CONSTRAINTS", "LUNGHEZZA", "ZO_VINCOLI_LUNGHEZZA"),
            ("ON_ATTRIB_CONSTRAINTS", "OTTICA", "ZO_VINCOLI_OTTICA"),
            ("ON_ATTRIB_CONSTRAINTS", "SORGENTE", "ZO_VINCOLI_SORGENTE"),
            ("ON_ATTRIB_CONSTRAINTS", "ALIMENTATORE", "ZO_VINCOLI_ALIMENTATORE"),
            ("ON_FOTOM_TUPLE", "FLUSSO", "ZO_TUPLA"),
            ("ON_ATTRIB_CONSTRAINTS", "POTENZA", "ZO_POTENZA"),
            ("ON_ATTRIB_CONSTRAINTS", "FLUSSOTOT", "ZO_FLUSSO")]
    for k in range(1, SLOTS + 1):
        rows += [("ON_ATTRIB_ONLYIF", f"GEM{k}", "ZO_SE_MODULO"),
                 ("ON_ATTRIB_CONSTRAINTS", f"GEC_{k}", "ZO_MODULO_ARTICOLO"),
                 ("ON_ATTRIB_CONSTRAINTS", f"GEL_{k}", "ZO_MODULO_LUNGHEZZA")]
    drawn = []
    for k in range(1, SLOTS + 1):
        drawn += [(f"MOD{k}", "ZO_DISEGNO_PROFILO"), (f"OTT{k}", "ZO_DISEGNO_OTTICA"),
                  (f"LED{k}", "ZO_DISEGNO_LED"), (f"CORN{k}", "ZO_DISEGNO_CORNICE")]
        rows.append(("ON_SOURCE_CALC", f"LED{k}", "ZO_SORGENTE"))
    drawn += [("TESTA", "ZO_DISEGNO_TESTATA"), ("TESTB", "ZO_DISEGNO_TESTATA"),
              ("CORNA", "ZO_DISEGNO_CORNICE_FINE"), ("CORNB", "ZO_DISEGNO_CORNICE_FINE"),
              ("SOSP1", "ZO_DISEGNO_SOSPENSIONE"), ("SOSP2", "ZO_DISEGNO_SOSPENSIONE"),
              ("STAFFA1", "ZO_DISEGNO_STAFFA"), ("STAFFA2", "ZO_DISEGNO_STAFFA")]
    for name, formula in drawn:
        # An insert under rules applies only with both events bound; the drawing rule decides.
        rows.append(("ON_INSERT_ONLYIF", name, "ZO_SEMPRE"))
        rows.append(("ON_INSERT_DRAW", name, formula))
    return rows


# ---------------------------------------------------------------------------
# Part codes (A2_GCOD) and articles (A2_PROD)


def part_codes():
    """(record type, F1, F2, F3, code, drawing)"""
    rows = []
    for line in PROFILES:
        size = line[2:]
        for length in MODULE_LENGTHS:
            l4 = f"{length:04d}"
            rows.append(("ZO_PARTE", line, "P", l4, f"ZP{size}{length // 10:03d}", f"{line}_P{l4}"))
            rows.append(("ZO_PARTE", line, "RF", l4, f"ZF{size}{length // 10:03d}", f"{line}_RF{l4}"))
            for optic in OPTICS:
                rows.append(("ZO_PARTE", line, optic, l4, f"ZO{size}{optic[0]}{length // 10:03d}",
                             f"{line}_{optic}{l4}"))
            for source in SOURCES:
                if line == "ZO35" and source.endswith("HO"):
                    continue
                rows.append(("ZO_PARTE", line, source, l4, f"ZL{size}{source[3:]}{length // 10:03d}",
                             f"{line}_LED{l4}"))
        rows.append(("ZO_PARTE", line, "RFEND", "", f"ZF{size}END", f"{line}_RFEND"))
        rows.append(("ZO_ACCESSORIO", line, "TPS", "", f"ZT{size}S", f"{line}_CAP"))
        rows.append(("ZO_ACCESSORIO", line, "TPC", "", f"ZT{size}C", f"{line}_CAP"))
        rows.append(("ZO_ACCESSORIO", line, "KS1500", "", "ZKS1500", "ZO_SUSP"))
        rows.append(("ZO_ACCESSORIO", line, "KS3000", "", "ZKS3000", "ZO_SUSP"))
        rows.append(("ZO_ACCESSORIO", line, "ST1", "", f"ZB{size}", "ZO_WALLBR"))
    return rows


ARTICLES = [
    # code, short text, blocked (PR2_A005), active, new, languages
    ("ZO35", "Zo 35 profilo 35x50", "NO", "SI", 0, ""),
    ("ZO50", "Zo 50 profilo 50x70", "NO", "SI", 0, ""),
    ("ZO70", "Zo 70 profilo 70x90", "NO", "SI", 1, ""),
    ("SOSP", "Versione a sospensione", "NO", "SI", 0, ""),
    ("PLAF", "Versione a plafone", "NO", "SI", 0, ""),
    ("PARETE", "Versione a parete", "NO", "SI", 0, ""),
    ("INCASSO", "Versione da incasso", "NO", "SI", 0, "024"),
    ("OPAL", "Diffusore opale", "NO", "SI", 0, ""),
    ("MPR", "Diffusore microprismatico", "NO", "SI", 0, ""),
    ("DARK", "Ottica dark-light", "NO", "SI", 0, ""),
    ("WW", "Ottica wall-washer asimmetrica", "NO", "SI", 0, ""),
    ("ONOFF", "Alimentatore on/off", "NO", "SI", 0, ""),
    ("DALI", "Alimentatore DALI dimmerabile", "NO", "SI", 0, ""),
    ("DALIEM", "DALI con kit emergenza 3h", "NO", "SI", 1, ""),
]


# Descriptions in Italian, English, German, French and Spanish.
PROFILE_TEXTS = {size: texts(f"Zo {size} profilo in alluminio {w}x{h}", f"Zo {size} aluminium profile {w}x{h}",
                             f"Zo {size} Aluminiumprofil {w}x{h}", f"Zo {size} profilé aluminium {w}x{h}",
                             f"Zo {size} perfil de aluminio {w}x{h}")
                 for size, (w, h) in ((line[2:], PROFILES[line]) for line in PROFILES)}
VALUE_TEXTS = {
    "SOSP": texts("Versione a sospensione", "Suspended version", "Pendelversion", "Version suspendue",
                  "Versión suspendida"),
    "PLAF": texts("Versione a plafone", "Surface-mounted version", "Anbauversion", "Version plafonnier",
                  "Versión de superficie"),
    "PARETE": texts("Versione a parete", "Wall-mounted version", "Wandversion", "Version murale", "Versión de pared"),
    "INCASSO": texts("Versione da incasso", "Recessed version", "Einbauversion", "Version encastrée",
                     "Versión empotrada"),
    "OPAL": texts("Diffusore opale", "Opal diffuser", "Opaler Diffusor", "Diffuseur opale", "Difusor opal"),
    "MPR": texts("Diffusore microprismatico", "Microprismatic diffuser", "Mikroprismatischer Diffusor",
                 "Diffuseur microprismatique", "Difusor microprismático"),
    "DARK": texts("Ottica dark-light", "Dark-light optic", "Dark-Light-Optik", "Optique dark-light",
                  "Óptica dark-light"),
    # The values the rules offer only in some configurations say in which.
    "WW": texts("Ottica wall-washer asimmetrica (solo a parete)", "Asymmetric wall-washer optic (wall only)",
                "Asymmetrische Wandfluter-Optik (nur an der Wand)", "Optique wall-washer asymétrique (murale)",
                "Óptica bañador de pared asimétrica (solo en pared)"),
    "ONOFF": texts("Alimentatore on/off", "On/off driver", "Betriebsgerät Ein/Aus", "Driver on/off", "Driver on/off"),
    "DALI": texts("Alimentatore DALI dimmerabile", "Dimmable DALI driver", "Dimmbares DALI-Betriebsgerät",
                  "Driver DALI gradable", "Driver DALI regulable"),
    "DALIEM": texts("DALI con kit emergenza 3 h (Zo 50 e Zo 70)", "DALI with 3 h emergency kit (Zo 50 and Zo 70)",
                    "DALI mit 3-h-Notlichtset (Zo 50 und Zo 70)", "DALI avec kit de secours 3 h (Zo 50 et Zo 70)",
                    "DALI con kit de emergencia 3 h (Zo 50 y Zo 70)"),
}
# The values of the groups, the structure attributes and the accessories.
STRUCTURE_TEXTS = {
    "ZOGEN": texts("Sistema Zo: profilo in alluminio con moduli LED", "Zo system: aluminium profile with LED modules",
                   "Zo-System: Aluminiumprofil mit LED-Modulen", "Système Zo : profilé aluminium à modules LED",
                   "Sistema Zo: perfil de aluminio con módulos LED"),
    "ZOLATI": texts("Apparecchio lineare, un lato", "Linear luminaire, one side", "Lineare Leuchte, eine Seite",
                    "Luminaire linéaire, un côté", "Luminaria lineal, un lado"),
    "LATO1": texts("Lato unico, dalla testata iniziale a quella finale", "The only side, from end cap to end cap",
                   "Einzige Seite, von Endkappe zu Endkappe", "Côté unique, d'embout à embout",
                   "Lado único, de tapa a tapa"),
    "LINEARE": texts("Tratto rettilineo", "Straight run", "Gerader Verlauf", "Tronçon droit", "Tramo recto"),
    # Begins with the word of text 203895, which starts the right column of the
    # system sheet's notes: the modules and what follows them.
    "ZOMODULI": texts("Note di montaggio: il profilo è diviso in moduli standard",
                      "Notes on mounting: the profile is cut into standard modules",
                      "Hinweise zur Montage: das Profil ist in Standardmodule geteilt",
                      "Remarques de montage : le profilé est divisé en modules standard",
                      "Notas de montaje: el perfil se divide en módulos estándar"),
    "MODULO": texts("Modulo del profilo con ottica e scheda LED", "Profile module with optic and LED board",
                    "Profilmodul mit Optik und LED-Platine", "Module de profilé avec optique et carte LED",
                    "Módulo de perfil con óptica y placa LED"),
    "MODSTD": texts("Modulo standard", "Standard module", "Standardmodul", "Module standard", "Módulo estándar"),
    "ZODATI": texts("Potenza e flusso dell'apparecchio", "Power and flux of the luminaire",
                    "Leistung und Lichtstrom der Leuchte", "Puissance et flux du luminaire",
                    "Potencia y flujo de la luminaria"),
    "ZOACC": texts("Accessori di montaggio del sistema Zo", "Mounting accessories of the Zo system",
                   "Montagezubehör des Zo-Systems", "Accessoires de montage du système Zo",
                   "Accesorios de montaje del sistema Zo"),
    "LED": texts("Scheda LED standard", "Standard LED board", "Standard-LED-Platine", "Carte LED standard",
                 "Placa LED estándar"),
    "LEDMOD": texts("Modulo LED ad alto flusso, sostituibile", "Replaceable high-output LED module",
                    "Austauschbares LED-Modul mit hohem Lichtstrom", "Module LED haut flux remplaçable",
                    "Módulo LED de alto flujo reemplazable"),
}
PART_TEXTS = {
    "P": texts("Profilo", "Profile", "Profil", "Profilé", "Perfil"),
    "RF": texts("Cornice da incasso", "Recessed frame", "Einbaurahmen", "Cadre d'encastrement", "Marco de empotrar"),
    "LED": texts("Scheda LED", "LED board", "LED-Platine", "Carte LED", "Placa LED"),
}
OPTIC_TEXTS = texts("Ottica", "Optic", "Optik", "Optique", "Óptica")
END_CAP_TEXTS = texts("Testata", "End cap", "Endkappe", "Embout", "Tapa")
SUSPENSION_TEXTS = texts("Sospensione", "Suspension", "Pendel", "Suspension", "Suspensión")
ACCESSORY_TEXTS = {
    "KS1500": texts("Kit sospensione 1,5 m", "Suspension kit 1.5 m", "Pendelset 1,5 m", "Kit de suspension 1,5 m",
                    "Kit de suspensión 1,5 m"),
    "KS3000": texts("Kit sospensione 3 m", "Suspension kit 3 m", "Pendelset 3 m", "Kit de suspension 3 m",
                    "Kit de suspensión 3 m"),
    "TPS": texts("Testate standard", "Standard end caps", "Standard-Endkappen", "Embouts standard", "Tapas estándar"),
    "TPC": texts("Testate con pressacavo", "End caps with cable gland", "Endkappen mit Kabelverschraubung",
                 "Embouts avec presse-étoupe", "Tapas con prensaestopas"),
    "ST1": texts("Staffa a parete orientabile", "Adjustable wall bracket", "Schwenkbarer Wandhalter",
                 "Support mural orientable", "Soporte de pared orientable"),
}
HIGH_OUTPUT_TEXTS = texts(" alta emissione", " high output", " hohe Leistung", " haute puissance", " alta potencia")
# The high-output boards need the larger profiles.
HIGH_OUTPUT_TEXTS = texts(" alta emissione", " high output", " hohe Leistung", " haute puissance", " alta potencia")
HIGH_OUTPUT_NOTE = texts(" (Zo 50 e Zo 70)", " (Zo 50 and Zo 70)", " (Zo 50 und Zo 70)", " (Zo 50 et Zo 70)",
                         " (Zo 50 y Zo 70)")
FINISH_TEXTS = {
    "84": texts("Bianco opaco", "Matt white", "Mattweiß", "Blanc mat", "Blanco mate"),
    "04": texts("Nero opaco", "Matt black", "Mattschwarz", "Noir mat", "Negro mate"),
    "15": texts("Grigio alluminio", "Aluminium grey", "Aluminiumgrau", "Gris aluminium", "Gris aluminio"),
    "29": texts("Bronzo", "Bronze", "Bronze", "Bronze", "Bronce"),
}


def body_descriptions():
    """(code, texts) of every priced value and part of the family."""
    rows = [(line, PROFILE_TEXTS[line[2:]]) for line in PROFILES]
    rows += list(VALUE_TEXTS.items()) + list(STRUCTURE_TEXTS.items()) + list(ACCESSORY_TEXTS.items())
    for record, line, kind, length, code, drawing in part_codes():
        size = line[2:]
        if record == "ZO_ACCESSORIO":
            base = ACCESSORY_TEXTS[kind]
        elif kind in PART_TEXTS:
            base = PART_TEXTS[kind]
        elif kind == "RFEND":
            base = texts("Testata cornice da incasso", "Recessed frame end", "Einbaurahmen-Stirnseite",
                         "Embout de cadre", "Cabecero de marco")
        elif kind in VALUE_TEXTS:
            base = VALUE_TEXTS[kind]
        else:  # an LED board, by its colour temperature and output
            output = HIGH_OUTPUT_TEXTS if kind.endswith("HO") else {k: "" for k in LANGUAGES}
            base = {k: f"{PART_TEXTS['LED'][k]} {LAMPS[kind][3]} K{output[k]}" for k in LANGUAGES}
        measure = f" {int(length)} mm" if length else ""
        family = f"Zo {size} - " if size in code else "Zo - "
        rows.append((code, {k: f"{family}{base[k]}{measure}" for k in LANGUAGES}))
    return list(dict(rows).items())


def board_products():
    """(product id, code, line, source, module length) of every LED board: the products whose
    photometry the export finds for a source, one lamp per 280 mm of LEDs."""
    rows = []
    for record, line, kind, length, code, drawing in part_codes():
        if record == "ZO_PARTE" and kind in LAMPS:
            rows.append((1001 + len(rows), code, line, kind, int(length)))
    return rows


def sql_text(text):
    return "'" + text.replace("'", "''") + "'"


def family_sql():
    out = ["-- The Zo demo family: rules, part codes, articles and captions. Written by",
           "-- demo/family/make_family.py; change that and run it again.", ""]
    zo_descriptor()  # numbers the captions
    out.append("INSERT INTO A2_TRAD (Id, Testi0, Testi1, Testi2, Testi3, Testi4) VALUES")
    out.append(",\n".join(f"  ({CAPTION_BASE + n}, " + ", ".join(sql_text(t[k]) for k in LANGUAGES) + ")"
                          for n, t in enumerate(CAPTIONS)) + ";")
    out.append("")
    out.append("INSERT INTO A2_TRAD (Id, Testi0, Testi1, Testi2, Testi3, Testi4) VALUES")
    out.append(",\n".join(f"  ({number}, " + ", ".join(sql_text(t[k]) for k in LANGUAGES) + ")"
                          for number, t in RULE_MESSAGES.values()) + ";")
    out.append("")
    out.append("INSERT INTO A2_SETS (STS_Utente, STS_Tiposet, STS_Chiave1, STS_Chiave2, STS_Chiave3, STS_SETTING, "
               "STS_DESCRIZIONE) VALUES")
    rows = [("ZO", "LV_FORMULA_INIT_COMPO", "", "ZO_INIT", "Funzioni del configuratore ZO")]
    rows += [("ZO", event, element, formula, "") for event, element, formula in bindings()]
    rows += [("*", "LV_FORMULA", name, text.strip(), "") for name, text in FORMULAS.items()]
    out.append(",\n".join(f"  ({sql_text(o)}, {sql_text(t)}, {sql_text(k)}, '', '', {sql_text(s)}, {sql_text(d)})"
                          for o, t, k, s, d in rows) + ";")
    out.append("")
    out.append("INSERT INTO A2_GCOD (Tiporecord, Progressivo, Codice, Disegno, F1, F2, F3) VALUES")
    out.append(",\n".join(f"  ({sql_text(t)}, {n}, {sql_text(c)}, {sql_text(d)}, {sql_text(f1)}, {sql_text(f2)}, "
                          f"{sql_text(f3) if f3 else 'NULL'})"
                          for n, (t, f1, f2, f3, c, d) in enumerate(part_codes(), start=1)) + ";")
    out.append("")
    columns = '"Descrizione italiano", "Descrizione inglese", "Descrizione tedesco", "Descrizione francese", ' \
              '"Descrizione spagnolo"'
    out.append(f"INSERT INTO CORPI (Corpo, {columns}) VALUES")
    out.append(",\n".join(f"  ({sql_text(code)}, " + ", ".join(sql_text(t[k]) for k in LANGUAGES) + ")"
                          for code, t in body_descriptions()) + ";")
    out.append("")
    out.append(f'INSERT INTO LAMPADE (Id, Lampada, Potenza, Flusso, "Temperatura colore", IRC, Attacco, Tipo, '
               f'Dummy1, {columns}) VALUES')
    out.append(",\n".join(
        f"  ({lamp_id}, {sql_text(code)}, {watts}, {flux}, {kelvin}, 80, 'Integrato', 5, 'LED', " +
        ", ".join(sql_text(t + (HIGH_OUTPUT_NOTE[k] if code.endswith("HO") else ""))
                  for k, t in texts(f"Modulo LED {kelvin} K {flux} lm", f"LED module {kelvin} K {flux} lm",
                                    f"LED-Modul {kelvin} K {flux} lm", f"Module LED {kelvin} K {flux} lm",
                                    f"Módulo LED {kelvin} K {flux} lm").items()) + ")"
        for code, (lamp_id, watts, flux, kelvin) in LAMPS.items()) + ";")
    out.append("")
    out.append('INSERT INTO PRODOTTI ("Prodotto id", "Codice prodotto", Produttore, Stato, Famiglia, "Banca dati", '
               'Versione, Formato, "Protocollo misurazione", "Nome apparecchio", "Numero apparecchio", Fotometrica, '
               '"Coefficiente fotometrica", "Data misura", Responsabile, Lunghezza_diametro, Larghezza, Altezza, '
               '"Lunghezza s_ emittente", "Larghezza s_ emittente", "Altezza emittente C0", "Altezza emittente C90", '
               '"Altezza emittente C180", "Altezza emittente C270", "Fattore di scala", Inclinazione, Lampade) VALUES')
    products = []
    for product_id, code, line, source, length in board_products():
        width, height = PROFILES[line]
        products.append(f"  ({product_id}, {sql_text(code)}, 1, 1, 1, 'ZODEMO', '1.0', 'EULUMDAT', 'EN 13032-1', "
                        f"{sql_text(f'Zo {line[2:]} {source} {length}')}, {sql_text(code)}, 1, 1.0, "
                        f"'2026-12-01 00:00:00', 'Laboratorio Zo', {length}, {width}, {height}, {length - 20}, "
                        f"{width - 8}, 0, 0, 0, 0, 1.0, 0.0, {length // 280})")
    out.append(",\n".join(products) + ";")
    out.append("")
    out.append('INSERT INTO PRODLAMP ("Prodotto id", "Lampada id", "Numero lampade", Perdite) VALUES')
    out.append(",\n".join(f"  ({product_id}, {LAMPS[source][0]}, {length // 280}, {BOARD_LOSSES:g})"
                          for product_id, code, line, source, length in board_products()) + ";")
    out.append("")
    out.append(f"INSERT INTO COLORI (Colore, {columns}) VALUES")
    out.append(",\n".join(f"  ({sql_text(code)}, " + ", ".join(sql_text(t[k]) for k in LANGUAGES) + ")"
                          for code, t in FINISH_TEXTS.items()) + ";")
    out.append("")
    out.append("INSERT INTO A2_PROD (PR2_A001, PR2_A003, PR2_A005, ATTIVO_CATALOGO, New, PRO_Abilita) VALUES")
    out.append(",\n".join(f"  ({sql_text(c)}, {sql_text(t)}, {sql_text(b)}, {sql_text(a)}, {n}, {sql_text(p)})"
                          for c, t, b, a, n, p in ARTICLES) + ";")
    return out


def write_text_files(textfile_tool):
    """The scrambled "LAMPADE" and "CORPI" files of the descriptor folder, written by
    the program's own writer (build/tools/zo-textfile)."""
    import subprocess
    lamps = [(code, texts(f"Modulo LED {k} K", f"LED module {k} K", f"LED-Modul {k} K", f"Module LED {k} K",
                          f"Módulo LED {k} K")) for code, (_, _, _, k) in LAMPS.items()]
    for kind, name, rows in (("lamps", "LAMPADE", lamps), ("bodies", "CORPI", body_descriptions())):
        lines = "".join(code + "\t" + "\t".join(t[k] for k in LANGUAGES) + "\n" for code, t in rows)
        subprocess.run([textfile_tool, "write", kind, os.path.join(DEMO, "lds", name)], input=lines.encode(),
                       check=True)


def write(path, lines, encoding):
    with open(path, "w", encoding=encoding, newline="\n") as out:
        out.write("\n".join(lines).rstrip("\n") + "\n")


def main():
    os.makedirs(os.path.join(DEMO, "lds"), exist_ok=True)
    # Descriptor sources are in the 8-bit code page of the compiler.
    write(os.path.join(DEMO, "lds", "ZO.lds"), zo_descriptor(), "cp1252")
    write(os.path.join(DEMO, "lds", "ZOMINI.lds"), zomini_descriptor(), "cp1252")
    write(os.path.join(DEMO, "sql", "network", "50-zo-family.sql"), family_sql(), "utf-8")
    tool = os.path.join(DEMO, "..", "build", "tools", "zo-textfile", "zo-textfile")
    if os.path.exists(tool):
        write_text_files(tool)
    else:
        print("build/tools/zo-textfile is not built: LAMPADE and CORPI left as they are")


if __name__ == "__main__":
    main()
