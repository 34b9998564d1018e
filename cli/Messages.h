#pragma once

// How the tool words its errors and warnings on standard error. By default a fault with a place in
// the model file comes in the form that compilers write and editors jump to, the rest in the tool's
// own form:
//   models/shop.json:4:21: error: /tables/0/columns/2/type: must be 1..5 or one of ...
//   wrapgen: error: cannot replace gen/CustomerWrapper.h: ...
// or else in the canonical form that MSBuild reads from a tool's output and Visual Studio lists with
// its file, line and column, each kind of error with a code of its own:
//   models\shop.json(4,21): error WG2001: /tables/0/columns/2/type: must be 1..5 or one of ...
//   models\shop.json : error WG2003: cannot read: No such file or directory
//   wrapgen : error WG4001: cannot replace gen/CustomerWrapper.h: ...

#include "ResultMsg.h"

#include <cstddef>
#include <exception>
#include <string>

enum class MessageFormat { GNU, MSBuild };

// The kinds of error. The codes are for good: build scripts and users may match them.
enum class Fault {
    Generation,       // WG1001 the generator refused a table (an interface's paraSpec, say)
    Model,            // WG2001 a key or value that no model has
    ModelJson,        // WG2002 a model file that is not JSON
    ModelUnreadable,  // WG2003 a model file that cannot be read
    UnknownTable,     // WG2004 --table names a table that the model lacks
    ModelWarning,     // WG2005 (a warning) a value that the loader takes but that does nothing
    Usage,            // WG3001 the command line or the environment
    Output,           // WG4001 a file or directory that cannot be written, replaced or compared
    Interrupted,      // WG5001 a signal stopped the run
    MissingFile,      // WG6001 --check: a file that a run makes is not there
    StaleFile,        // WG6002 --check: a file is not what a run makes
    ExtraFile,        // WG6003 --check: a file that a run made once and --prune removes
    KeptFile,         // WG6004 a warning: --prune keeps a file that was changed since a run made it
    IgnoredManifest,  // WG6005 a warning: the list of files that a run made cannot be used
    Internal,         // WG9001 anything else, such as running out of memory
};

// "WG2001" and so on.
const char* faultCode(Fault fault);

// Where an error is: a file, and in it a line and column (0: none known).
struct FaultPlace {
    std::string file;
    std::size_t line = 0;
    std::size_t column = 0;
};

// An error fails the run; a warning is only said.
enum class Severity { Error, Warning };

// The form of every error printed from now on; GNU until set.
void setMessageFormat(MessageFormat format);
MessageFormat messageFormat();

// The line that reports an error (or a warning). message is the whole of it in the tool's own form,
// its place included; text is what the forms with a place say after it (the message when empty).
std::string faultLine(Fault fault, const std::string& message, const FaultPlace& place = {},
                      const std::string& text = {}, Severity severity = Severity::Error);

// Prints faultLine(...) on standard error.
void printFault(Fault fault, const std::string& message, const FaultPlace& place = {}, const std::string& text = {},
                Severity severity = Severity::Error);

// What an exception that ended a run says: "out of memory" for std::bad_alloc, whatever was being
// done then; else its what(), after what was being done when that is given ("table Item: ...").
std::string describeException(const std::exception_ptr& thrown, const std::string& doing = {});

// Prints "wrapgen: text" on standard error: a note of what a run did, in either form.
void printNote(const std::string& text);

// Prints a message of the model file loader about the file at modelPath, a refusal or a warning:
// it names the path, then the line and column of the fault.
void printModelRefusal(const VantrelSpace::ResultMsg& refusal, const std::string& modelPath);
void printModelWarning(const std::string& warning, const std::string& modelPath);
