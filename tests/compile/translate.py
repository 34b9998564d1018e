"""The generated C++/CLI wrapper files, translated mechanically into ISO C++ for the compile check.

What the wrappers' templates use of C++/CLI becomes ISO C++ over the stand-ins (stand-ins/cli.h):
  ref class X          class X             (a "public" before it at namespace scope is dropped)
  T^                   __handle<T>         (a handle: String^, List<XWrapper^>^, cli::array<Byte>^)
  T^%, int%            __handle<T>&, int&  (tracking references)
  gcnew T(arguments)   __gcnew<T>(arguments)
  try {A} finally {B}  try {A} catch (...) {B throw;} {B}  (B runs after A, and when A throws,
                                                 before the exception goes on; a jump out of A skips
                                                 it here)
pin_ptr and cli::array stay: the stand-ins declare them in namespace cli, which C++/CLI and the
stand-ins bring into every scope. Literals and comments are left as they are, and so is each
column's default after the "=" of its constructor line, which is C++ as the user wrote it. Every
name the code declares or uses keeps its spelling and scope, so that lookup, hiding, overloads and
ambiguity are as the C++/CLI compiler sees them.
"""

import re

# A literal or comment of the code: a string or character literal (with an encoding prefix), or a
# line comment, which ends at its line's end.
_LITERAL = re.compile(r"""(?:u8|[LuU])?"(?:\\.|[^"\\\n])*"|(?:u8|[LuU])?'(?:\\.|[^'\\\n])*'|//[^\n]*""")
# A pp-number, whose digit separators are no character literals: 1'000.
_NUMBER = re.compile(r"""\.?[0-9](?:[eEpP][+-]|'[0-9A-Za-z_]|[0-9A-Za-z_.])*""")
# The start of a constructor line's default: "\t\t<type>  _<name> = ".
_CONSTRUCTOR_LINE = re.compile(r"^(\t\t\S[^\n]*?  _\w+ = )([^\n]*)(; )$", re.M)
# The finally block of a try statement: "finally" between the try block's closing brace and its own
# opening one, so that no name of the code is taken for it.
_FINALLY = re.compile(r"\}(\s*)\bfinally\s*\{")
_GCNEW = re.compile(r"\bgcnew\s+((?:\w+\s*::\s*)*\w+(?:\s*<[^()]*>)?)\s*\(")


def _mask(text, keep):
    """The text with each literal and comment replaced by a marker, and keep() the originals."""
    out = []
    at = 0
    while at < len(text):
        after_word = at > 0 and (text[at - 1].isalnum() or text[at - 1] == "_")
        token = None if after_word else (_NUMBER.match(text, at) or _LITERAL.match(text, at))
        if token is None and text[at] in "\"'/":
            token = _LITERAL.match(text, at)  # a literal right after a name: no prefix of it
        if token is None:
            out.append(text[at])
            at += 1
        elif token.group()[0].isdigit() or token.group()[0] == ".":
            out.append(token.group())
            at = token.end()
        else:
            out.append("\x00%d\x00" % keep(token.group()))
            at = token.end()
    return "".join(out)


def _type_before(code, end):
    """The start of the type that ends at `end` (before a "^"): a name, qualified or not, with its
    template arguments."""
    at = end
    while at > 0 and code[at - 1] in " \t":
        at -= 1
    if at > 0 and code[at - 1] == ">":
        depth = 0
        while at > 0:
            at -= 1
            if code[at] == ">":
                depth += 1
            elif code[at] == "<":
                depth -= 1
                if depth == 0:
                    break
    while True:
        while at > 0 and (code[at - 1].isalnum() or code[at - 1] == "_"):
            at -= 1
        if code[max(0, at - 2):at] == "::":
            at -= 2
            continue
        return at


def _handles(code):
    """Each T^ as __handle<T>, inner ones first."""
    while True:
        hat = code.find("^")
        if hat < 0:
            return code
        start = _type_before(code, hat)
        type_text = code[start:hat].strip()
        if not type_text:
            raise ValueError("a ^ after no type: " + code[max(0, hat - 40):hat + 10])
        code = code[:start] + "__handle<" + type_text + " >" + code[hat + 1:]


def _finally_blocks(code):
    """Each finally block as a handler that runs it and rethrows, and the same block after the try
    statement, which is what a finally block does when the try block ends or throws."""
    while True:
        found = _FINALLY.search(code)
        if found is None:
            return code
        depth = 0
        for end in range(found.end() - 1, len(code)):
            depth += {"{": 1, "}": -1}.get(code[end], 0)
            if depth == 0:
                break
        else:
            raise ValueError("a finally block without its end: " + code[found.start():found.start() + 60])
        block = code[found.end():end]
        code = (code[:found.start()] + "}" + found.group(1) + "catch (...) {" + block + "throw; } {" + block + "}" +
                code[end + 1:])


def _translate_code(code):
    code = re.sub(r"\b(?:public\s+)?ref\s+class\b", "class", code)
    code = _GCNEW.sub(lambda m: "__gcnew<" + m.group(1) + " >(", code)
    code = _finally_blocks(code)
    code = code.replace("^%", "^&")
    code = re.sub(r"\bint%", "int&", code)
    return _handles(code)


def translate(text):
    """The ISO C++ of a generated wrapper header or source."""
    originals = []

    def keep(literal):
        originals.append(literal)
        return len(originals) - 1

    # The defaults are set aside first, whole, as the user wrote them.
    defaults = []

    def set_aside(match):
        defaults.append(match.group(2))
        return match.group(1) + "\x01%d\x01" % (len(defaults) - 1) + match.group(3)

    text = _CONSTRUCTOR_LINE.sub(set_aside, text)
    code = _translate_code(_mask(text, keep))
    code = re.sub("\x01(\\d+)\x01", lambda m: defaults[int(m.group(1))], code)
    return re.sub("\x00(\\d+)\x00", lambda m: originals[int(m.group(1))], code)
