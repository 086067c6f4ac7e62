#!/usr/bin/env python3
"""Builds assets/files/MultiLanguage.plist from the table below.

    python3 tools/langtable.py           write the plist
    python3 tools/langtable.py --check   fail if the committed plist is stale

Each key is the English text the game looks up, spelled exactly as the game
code spells it (typos included, since the lookup matches whole strings). Its
value holds one string per language column; columns without a translation
repeat the English text so that every device language finds an entry.
"""

import plistlib
import sys
from pathlib import Path

# Device language codes in column order. The blanks in " hr", " lv" and " th"
# belong to the codes: those devices never match and fall back to English.
COLUMNS = [
    "ad", "af", "ar", "be", "bg", "bn", "bs", "ca", "cs", "da",
    "de", "el", "em", "en", "eo", "es", "et", "fa", "fi", "fr",
    "he", "hi", " hr", "hu", "id", "it", "ja", "ka", "kn", "ko",
    "lt", " lv", "mk", "mr", "nl", "no", "pa", "pl", "pt", "px",
    "ro", "ru", "sk", "sl", "sq", "sr", "sv", "ta", "te", " th",
    "tr", "uk", "ur", "vi", "zh",
]

# The languages a player can pick in the host's language menu; these columns
# carry real translations.
TRANSLATED = ["zh", "fr", "de", "es", "ru", "ko", "ja", "nl", "ar", "hi", "en"]

# The English column shows the key itself, so an untranslated column reads the
# same as the English one.
TEXTS = {
    "Oh no!": {
        "zh": "哦，不！",
        "fr": "Oh non !",
        "de": "Oh nein!",
        "es": "¡Oh, no!",
        "ru": "О нет!",
        "ko": "오, 안 돼!",
        "ja": "しまった！",
        "nl": "O nee!",
        "ar": "أوه، لا!",
        "hi": "अरे नहीं!",
    },
    # "cauht" is how the sewing scene asks for it.
    "You've been cauht!": {
        "zh": "你被发现了！",
        "fr": "Tu t'es fait prendre !",
        "de": "Du wurdest erwischt!",
        "es": "¡Te han descubierto!",
        "ru": "Тебя поймали!",
        "ko": "들켰어요!",
        "ja": "見つかっちゃった！",
        "nl": "Je bent betrapt!",
        "ar": "لقد انكشف أمرك!",
        "hi": "तुम पकड़ी गईं!",
    },
    "Well done!": {
        "zh": "做得好！",
        "fr": "Bravo !",
        "de": "Gut gemacht!",
        "es": "¡Bien hecho!",
        "ru": "Молодец!",
        "ko": "잘했어요!",
        "ja": "よくできました！",
        "nl": "Goed gedaan!",
        "ar": "أحسنت!",
        "hi": "शाबाश!",
    },
    "The outfit is ruined!": {
        "zh": "衣服毁了！",
        "fr": "La tenue est gâchée !",
        "de": "Das Outfit ist ruiniert!",
        "es": "¡El conjunto está arruinado!",
        "ru": "Наряд испорчен!",
        "ko": "옷이 망가졌어요!",
        "ja": "お洋服がだいなし！",
        "nl": "De outfit is verpest!",
        "ar": "لقد فسد الزي!",
        "hi": "पोशाक खराब हो गई!",
    },
    "Time's up!": {
        "zh": "时间到！",
        "fr": "Temps écoulé !",
        "de": "Die Zeit ist um!",
        "es": "¡Se acabó el tiempo!",
        "ru": "Время вышло!",
        "ko": "시간이 다 됐어요!",
        "ja": "時間切れ！",
        "nl": "De tijd is om!",
        "ar": "انتهى الوقت!",
        "hi": "समय समाप्त!",
    },
}

OUT = Path(__file__).resolve().parent.parent / "assets" / "files" / "MultiLanguage.plist"


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def placeholders(text):
    """The printf conversions in text, in order (%% is a literal percent)."""
    found, i = [], 0
    while i < len(text):
        if text[i] == "%":
            j = i + 1
            while j < len(text) and text[j] in "0123456789.-+ #lh":
                j += 1
            if j < len(text) and text[j] != "%":
                found.append(text[i : j + 1])
            i = j + 1
        else:
            i += 1
    return found


def rows():
    problems = []
    if len(COLUMNS) != 55 or len(set(COLUMNS)) != 55:
        problems.append("the column table must hold 55 distinct codes")
    table = {}
    for key, translations in TEXTS.items():
        unknown = set(translations) - set(TRANSLATED)
        missing = set(TRANSLATED) - set(translations) - {"en"}
        if unknown:
            problems.append(f"{key!r}: columns that cannot be chosen: {sorted(unknown)}")
        if missing:
            problems.append(f"{key!r}: no translation for {sorted(missing)}")
        row = [translations.get(code, key) for code in COLUMNS]
        for code, text in zip(COLUMNS, row):
            if not text.strip():
                problems.append(f"{key!r}: empty text in column {code!r}")
            if placeholders(text) != placeholders(key):
                problems.append(f"{key!r}: column {code!r} changes the placeholders")
        table[key] = row
    return table, problems


def render(table):
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN"'
        ' "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
        '<plist version="1.0">',
        "<dict>",
    ]
    for key in sorted(table):
        lines.append(f"\t<key>{escape(key)}</key>")
        lines.append("\t<array>")
        lines.extend(f"\t\t<string>{escape(text)}</string>" for text in table[key])
        lines.append("\t</array>")
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines).encode("utf-8")


def main():
    table, problems = rows()
    if problems:
        for problem in problems:
            print(f"langtable: {problem}", file=sys.stderr)
        return 1
    data = render(table)
    if plistlib.loads(data) != table:
        print("langtable: the written plist does not read back as the table", file=sys.stderr)
        return 1
    if "--check" in sys.argv[1:]:
        if not OUT.exists() or OUT.read_bytes() != data:
            print(f"langtable: {OUT} is stale; run python3 tools/langtable.py", file=sys.stderr)
            return 1
        return 0
    OUT.parent.mkdir(parents=True, exist_ok=True)
    OUT.write_bytes(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
