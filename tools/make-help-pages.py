#!/usr/bin/env python3
"""Writes the commands help page of one interface language, and the table of its keyboard
shortcuts for the manual, from the program's own compiled resources (menu, accelerators,
toolbar and the command prompts of the string tables), its language file and the table of
menu texts the main frame translates its menus with.

Usage: make-help-pages.py --language 409|40C --res FILE... --data DIR --menu-texts FILE
           --ids FILE... --frame FILE --page OUT.htm [--keys OUT.md]
"""
import argparse
import html
import os
import re
import struct
import sys

RT_STRING, RT_MENU, RT_ACCELERATOR, RT_TOOLBAR = 6, 4, 9, 241
IDR_MAINFRAME = 128
MF_POPUP, MF_END, MF_SEPARATOR = 0x10, 0x80, 0x800
FVIRTKEY, FSHIFT, FCONTROL, FALT = 0x01, 0x04, 0x08, 0x10
LANG_ENGLISH_US, LANG_FRENCH = 0x0409, 0x040C


def fail(message):
    sys.exit(f"make-help-pages: {message}")


# ---- Compiled resources ------------------------------------------------------------------

def read_name(data, at):
    """A resource type or name: an ordinal (0xFFFF, number) or a zero-ended UTF-16 text."""
    (first,) = struct.unpack_from("<H", data, at)
    if first == 0xFFFF:
        return struct.unpack_from("<H", data, at + 2)[0], at + 4
    end = at
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[at:end].decode("utf-16-le"), end + 2


def read_res(path):
    """Every resource of a .res file as (type, name, language) -> bytes."""
    data = open(path, "rb").read()
    resources = {}
    at = 0
    while at + 8 <= len(data):
        size, header = struct.unpack_from("<II", data, at)
        rtype, after = read_name(data, at + 8)
        name, after = read_name(data, after)
        after = (after + 3) & ~3
        _version, _flags, language = struct.unpack_from("<IHH", data, after)
        body = data[at + header: at + header + size]
        if size:
            resources[(rtype, name, language)] = body
        at = (at + header + size + 3) & ~3
    return resources


def find(resources, rtype, name, language=None):
    if language is not None and (rtype, name, language) in resources:
        return resources[(rtype, name, language)]
    for (t, n, _l), body in sorted(resources.items(), key=lambda item: item[0][2]):
        if t == rtype and n == name:
            return body
    return None


def parse_menu(body):
    """A standard menu template as a list of items: dicts with flags, id, text and popup items."""
    at = 4  # version and header size

    def level():
        nonlocal at
        items = []
        while True:
            (flags,) = struct.unpack_from("<H", body, at)
            at += 2
            item_id = None
            if not flags & MF_POPUP:
                (item_id,) = struct.unpack_from("<H", body, at)
                at += 2
            end = at
            while struct.unpack_from("<H", body, end)[0] != 0:
                end += 2
            text = body[at:end].decode("utf-16-le")
            at = end + 2
            item = {"flags": flags, "id": item_id, "text": text}
            if flags & MF_POPUP:
                item["items"] = level()
            items.append(item)
            if flags & MF_END:
                return items

    return level()


def parse_accelerators(body):
    entries = []
    for at in range(0, len(body), 8):
        flags, key, command, _pad = struct.unpack_from("<HHHH", body, at)
        entries.append((flags, key, command))
    return entries


def parse_toolbar(body):
    _version, _cx, _cy, count = struct.unpack_from("<HHHH", body, 0)
    return list(struct.unpack_from(f"<{count}H", body, 8))


def resource_string(resources, number, language):
    """The string-table entry as the program finds it: its language's table first, then any."""
    block = (number >> 4) + 1
    tables = [find(resources, RT_STRING, block, language)]
    tables += [body for (t, n, _l), body in sorted(resources.items()) if t == RT_STRING and n == block]
    for body in tables:
        if body is None:
            continue
        at = 0
        for index in range(16):
            (length,) = struct.unpack_from("<H", body, at)
            text = body[at + 2: at + 2 + 2 * length].decode("utf-16-le")
            at += 2 + 2 * length
            if index == number & 15 and text:
                return text
    return ""


# ---- Language texts ----------------------------------------------------------------------

def read_lines(path):
    raw = open(path, "rb").read()
    text = raw[2:].decode("utf-16-le") if raw[:2] == b"\xff\xfe" else raw.decode("cp1252")
    return text.splitlines()


def parse_text_line(line):
    number_part, separator, text = line.partition(";")
    if not separator:
        return 0, ""
    match = re.match(r"\s*([+-]?\d+)", number_part)
    number = int(match.group(1)) if match else 0
    for escape, value in (("\\n", "\n"), ("\\r", "\r"), ("\\t", "\t"), ("\\\\", "\\")):
        text = text.replace(escape, value)
    return number, text


def load_language_texts(folder, language):
    """The language table as the program loads it: the chosen file, with the English file's
    entries before its first number and between two of its numbers."""
    chosen = [parse_text_line(line) for line in read_lines(os.path.join(folder, f"Text_Mosaic-{language}.fil"))]
    english = [parse_text_line(line) for line in read_lines(os.path.join(folder, "Text_Mosaic-409.fil"))]
    chosen = [entry for entry in chosen if entry[0] != 0]
    if language.upper() == "409":
        return dict(chosen)
    table = {}
    english = [entry for entry in english if entry[0] != 0]
    previous = 0
    for number, text in chosen:
        for other, other_text in english:
            if previous < other < number:
                table[other] = other_text
        table[number] = text
        previous = number
    return table


class Texts:
    def __init__(self, table, resources, resource_language):
        self.table = table
        self.resources = resources
        self.resource_language = resource_language

    def get(self, number, depth=0):
        if number > 32000:
            return ""
        text = self.table.get(number)
        if text is None:
            return resource_string(self.resources, number, self.resource_language)
        if text.startswith("##") and depth < 8:
            match = re.match(r"\s*([+-]?\d+)", text[2:])
            return self.get(int(match.group(1)) if match else 0, depth + 1)
        return text


# ---- The frame's table of menu texts -----------------------------------------------------

def read_identifiers(paths):
    values = {}
    for path in paths:
        source = open(path, encoding="utf-8").read()
        for name, value in re.findall(r"#define\s+(\w+)\s+(0x[0-9A-Fa-f]+|\d+)\b", source):
            values.setdefault(name, int(value, 0))
        for name, value in re.findall(r"\b(\w+)\s*=\s*(0x[0-9A-Fa-f]+|\d+)\s*[,;]", source):
            values.setdefault(name, int(value, 0))
    return values


def read_menu_texts(path, identifiers):
    source = re.sub(r"//[^\n]*", "", open(path, encoding="utf-8").read())
    values = dict(identifiers)
    values.update(read_identifiers([path]))

    def value(token):
        token = token.strip()
        if re.fullmatch(r"0x[0-9A-Fa-f]+|\d+", token):
            return int(token, 0)
        if token not in values:
            fail(f"{path}: unknown identifier {token}")
        return values[token]

    tables = {}
    for name, body in re.findall(r"\b(k\w+)\s*\[\]\s*=\s*\{(.*?)\};", source, re.S):
        entries = re.findall(r"\{([^{}]*)\}", body)
        if entries:
            tables[name] = [[value(t) for t in entry.split(",") if t.strip()] for entry in entries]
        else:
            tables[name] = [value(t) for t in body.split(",") if t.strip()]
    for needed in ("kLanguages", "kCommandTexts", "kEmptyRecentFileText", "kBarTexts",
                   "kPopupTitles", "kRemovedCommands"):
        if needed not in tables:
            fail(f"{path}: no table {needed}")
    return tables


# ---- The menu as the running program shows it --------------------------------------------

def translate_menu(menu, tables, texts):
    """Gives every item the text the main frame gives it, and takes out the removed commands."""
    by_command = {}
    for command, _language in tables["kLanguages"]:
        by_command[command] = texts.get(command)
    for text_id, command in tables["kCommandTexts"]:
        by_command[command] = texts.get(text_id)
    for text_id, command in tables["kEmptyRecentFileText"]:
        by_command[command] = texts.get(text_id)
    removed = set(tables["kRemovedCommands"])

    def walk(items):
        kept = []
        for item in items:
            if item.get("id") in removed:
                continue
            if "items" in item:
                item["items"] = walk(item["items"])
            elif item.get("id") in by_command:
                item["text"] = by_command[item["id"]]
            kept.append(item)
        return kept

    menu = walk(menu)
    for position, text_id in enumerate(tables["kBarTexts"]):
        menu[position]["text"] = texts.get(text_id)
    for popup, position, text_id in tables["kPopupTitles"]:
        menu[popup]["items"][position]["text"] = texts.get(text_id)
    return menu


def plain(text):
    """A menu text as a sentence names it: without the shortcut after the tab and without the
    access-key marks ("&&" is one "&")."""
    text = text.split("\t", 1)[0]
    return re.sub(r"&(.)", r"\1", text).rstrip("&")


KEY_NAMES = {0x2D: "Insert", 0x2E: "Delete", 0x24: "Home", 0x23: "End", 0x21: "Page Up",
             0x22: "Page Down", 0x25: "Left", 0x26: "Up", 0x27: "Right", 0x28: "Down"}


def key_name(flags, key):
    if flags & FVIRTKEY:
        if 0x70 <= key <= 0x87:
            name = f"F{key - 0x6F}"
        elif key in KEY_NAMES:
            name = KEY_NAMES[key]
        else:
            name = chr(key)
    else:
        name = chr(key)
    # The order in which the menus write them, whatever the table's.
    for flag, word in ((FSHIFT, "Shift+"), (FCONTROL, "Ctrl+"), (FALT, "Alt+")):
        if flags & flag:
            name = word + name
    return name


# ---- The page ----------------------------------------------------------------------------

def row(anchor, name, path, keys, prompt):
    cells = [f'<td class="name">{html.escape(name, quote=False)}</td>',
             f'<td class="path">{html.escape(path, quote=False)}</td>',
             '<td class="keys">' + ", ".join(f"<kbd>{html.escape(k, quote=False)}</kbd>" for k in keys) + "</td>",
             f'<td class="does">{html.escape(prompt, quote=False)}</td>']
    return f'<tr id="{anchor}">' + "".join(cells) + "</tr>"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--language", required=True, choices=["409", "40C"])
    parser.add_argument("--res", nargs="+", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--menu-texts", required=True)
    parser.add_argument("--ids", nargs="+", required=True)
    parser.add_argument("--frame", required=True, help="the page's frame, with its placeholders")
    parser.add_argument("--page", required=True)
    parser.add_argument("--keys", help="also write the shortcut table for the manual here")
    args = parser.parse_args()

    resources = {}
    for path in args.res:
        resources.update(read_res(path))
    resource_language = LANG_FRENCH if args.language == "40C" else LANG_ENGLISH_US
    texts = Texts(load_language_texts(args.data, args.language), resources, resource_language)
    identifiers = read_identifiers(args.ids)
    tables = read_menu_texts(args.menu_texts, identifiers)

    menu_body = find(resources, RT_MENU, IDR_MAINFRAME)
    accel_body = find(resources, RT_ACCELERATOR, IDR_MAINFRAME)
    toolbar_body = find(resources, RT_TOOLBAR, IDR_MAINFRAME)
    if menu_body is None or accel_body is None or toolbar_body is None:
        fail("the main frame's menu, accelerators or toolbar is missing from the resources")
    menu = translate_menu(parse_menu(menu_body), tables, texts)
    keys = {}
    for flags, key, command in parse_accelerators(accel_body):
        keys.setdefault(command, []).append(key_name(flags, key))
    language_commands = {command for command, _language in tables["kLanguages"]}
    language_prompt = resource_string(resources, identifiers["IDS_LANGUAGE_PROMPT"],
                                      resource_language)

    def prompt_of(command):
        text = (language_prompt if command in language_commands
                else resource_string(resources, command, resource_language))
        return text.split("\n", 1)[0]

    def tip_of(command):
        parts = resource_string(resources, command, resource_language).split("\n")
        return parts[1] if len(parts) > 1 else ""

    menu_rows, key_rows, paths = [], [], {}
    missing = []

    def walk(items, trail):
        for item in items:
            if item["flags"] & MF_SEPARATOR or (not item["text"] and "items" not in item):
                continue
            name = plain(item["text"])
            if "items" in item:
                if not trail:
                    menu_rows.append(f'<tr class="menu"><th colspan="4">{html.escape(name, quote=False)}</th></tr>')
                walk(item["items"], trail + [name])
                continue
            command = item["id"]
            prompt = prompt_of(command)
            if not prompt:
                missing.append(f"{command} ({name})")
            path = " > ".join(trail + [name])
            paths.setdefault(command, path)
            menu_rows.append(row(f"cmd-{command}", name, path, keys.get(command, []), prompt))
            for key in keys.get(command, []):
                key_rows.append((key, path))

    walk(menu, [])
    toolbar_name = plain(texts.get(identifiers["TXT_TOOLBAR"]))
    tool_rows = []
    for command in parse_toolbar(toolbar_body):
        if command == 0:
            continue
        name = tip_of(command)
        prompt = prompt_of(command)
        if not name or not prompt:
            missing.append(f"{command} (toolbar)")
        path = paths.get(command, toolbar_name)
        tool_rows.append(row(f"tool-{command}", name, path, keys.get(command, []), prompt))
    if missing:
        fail("no prompt in the string table for: " + ", ".join(missing))

    frame = open(args.frame, encoding="utf-8").read()
    for placeholder in ("{{menu-rows}}", "{{toolbar-rows}}"):
        if placeholder not in frame:
            fail(f"{args.frame} has no {placeholder}")
    page = (frame.replace("{{menu-rows}}", "\n".join(menu_rows))
            .replace("{{toolbar-rows}}", "\n".join(tool_rows)))
    os.makedirs(os.path.dirname(os.path.abspath(args.page)), exist_ok=True)
    with open(args.page, "w", encoding="utf-8", newline="\r\n") as out:
        out.write(page)

    if args.keys:
        lines = [f"| <kbd>{html.escape(key, quote=False)}</kbd> | {html.escape(path, quote=False)} |" for key, path in key_rows]
        with open(args.keys, "w", encoding="utf-8") as out:
            out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
