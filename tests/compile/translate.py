"""The generated C++/CLI wrapper files, translated mechanically into ISO C++ for the compile check.

What the wrappers' templates use of C++/CLI becomes ISO C++ over the stand-ins (stand-ins/cli.h):
  ref class X          class X             (a "public" before it at namespace scope is dropped)
  T^                   __handle<T>         (a handle: String^, List<XWrapper^>^, cli::array<Byte>^)
  T^%, int%            __handle<T>&, int&  (tracking references)
  gcnew T(arguments)   __gcnew<T>(arguments)
  try {A} finally {B}  try {A} catch (...) {B throw;} {B}  (B runs after A, and when A throws,
                                                 before the exception goes on; a jump out of A skips
                                                 it here)
  !X() (a finalizer)    void __finalizer_X()   (declared in the class X, defined as X::!X(), called
                                               as this->!X())
pin_ptr and cli::array stay: the stand-ins declare them in namespace cli, which C++/CLI and the
stand-ins bring into every scope. Literals and comments are left as they are, and so is each
column's default after the "=" of its constructor line, which is C++ as the user wrote it. Every
name the code declares or uses keeps its spelling and scope, so that lookup, hiding, overloads and
ambiguity are as the C++/CLI compiler sees them.

What C++/CLI refuses and ISO C++ takes is made an error where it stands:
  a default argument of a member function of a ref class (C3222), declared in the class or in a
  definition of its member: a "GCC error" pragma before its "=";
  a local of a constructor that hides a member (C4458, which a constructor line that declares its
  member's name again gives): -Wshadow made an error for the constructor's definition.
"""

import re

# A literal or comment of the code: a string or character literal (with an encoding prefix), or a
# line comment, which ends at its line's end.
_LITERAL = re.compile(r"""(?:u8|[LuU])?"(?:\\.|[^"\\\n])*"|(?:u8|[LuU])?'(?:\\.|[^'\\\n])*'|//[^\n]*""")
# A pp-number, whose digit separators are no character literals: 1'000.
_NUMBER = re.compile(r"""\.?[0-9](?:[eEpP][+-]|'[0-9A-Za-z_]|[0-9A-Za-z_.])*""")
# A constructor's definition: "X::X()" at the start of a line, to its closing brace.
_CONSTRUCTOR = re.compile(r"^((\w+)::\2\(\)\n)(\{\n.*?^\}$)", re.M | re.S)
# The start of a constructor line's default: "\t\t_<name> = ", or "\t\t<type>  _<name> = " where the
# line declares a local.
_CONSTRUCTOR_LINE = re.compile(r"^(\t\t(?:\S[^\n]*?  )?_\w+ = )([^\n]*)(; )$", re.M)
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


_DEFAULT_ARGUMENT = '_Pragma("GCC error \\"a member function of a managed class cannot declare a default argument (C3222)\\"")'
_SHADOW_AS_ERROR = '_Pragma("GCC diagnostic push") _Pragma("GCC diagnostic error \\"-Wshadow\\"") '
_SHADOW_RESTORED = ' _Pragma("GCC diagnostic pop")'


def _default_arguments_refused(code):
    """The code with the default-argument error before each "=" of a parameter list of a member
    function of a ref class: one declared in the body of a ref class, or one defined at namespace
    scope under a qualified name (all that a generated source defines). Literals are masked."""
    out = []
    scopes = []        # of each open brace: "ref", "class", "namespace" or "block"
    head_start = 0     # where the declaration being read began
    parens = 0
    member_list = False  # whether the outermost open parenthesis is a member function's parameters
    for at, c in enumerate(code):
        if c == "(":
            if parens == 0:
                head = code[head_start:at]
                inside = scopes[-1] if scopes else "namespace"
                member_list = inside == "ref" or (inside == "namespace" and
                                                  re.search(r"\w\s*::\s*[~!]?\w+\s*$", head) is not None)
            parens += 1
        elif c == ")":
            parens = max(0, parens - 1)
        elif (c == "=" and parens == 1 and member_list and code[at - 1] not in "=!<>" and
              code[at + 1:at + 2] != "="):
            out.append(_DEFAULT_ARGUMENT)
        elif c == "{" and parens == 0:
            head = code[head_start:at]
            if re.search(r"\bref\s+class\b", head):
                scopes.append("ref")
            elif re.search(r"\b(?:class|struct)\b", head):
                scopes.append("class")
            elif re.search(r"\bnamespace\b", head):
                scopes.append("namespace")
            else:
                scopes.append("block")
            head_start = at + 1
        elif c == "}" and parens == 0:
            if scopes:
                scopes.pop()
            head_start = at + 1
        elif c == ";" and parens == 0:
            head_start = at + 1
        out.append(c)
    return "".join(out)


def _finalizers(code):
    """Each finalizer !X() of a ref class X as the member function __finalizer_X()."""
    for name in re.findall(r"\bref\s+class\s+(\w+)", code):
        code = re.sub(r"^(\s+)!%s\s*\(" % name, r"\1void __finalizer_%s(" % name, code, flags=re.M)
    code = re.sub(r"^(\w+)::!\1\s*\(", r"void \1::__finalizer_\1(", code, flags=re.M)
    return re.sub(r"->\s*!(\w+)\s*\(", r"->__finalizer_\1(", code)


def _translate_code(code):
    code = _finalizers(_default_arguments_refused(code))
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

    def constructor(match):
        body = _CONSTRUCTOR_LINE.sub(set_aside, match.group(3))
        return _SHADOW_AS_ERROR + match.group(1) + body + _SHADOW_RESTORED

    text = _CONSTRUCTOR.sub(constructor, text)
    code = _translate_code(_mask(text, keep))
    code = re.sub("\x01(\\d+)\x01", lambda m: defaults[int(m.group(1))], code)
    return re.sub("\x00(\\d+)\x00", lambda m: originals[int(m.group(1))], code)
