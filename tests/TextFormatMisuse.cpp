// Misused templates that must not compile, one per value of WRAPGEN_CASE; case 0 is the correct use
// that each of them breaks, and must compile. The build's test list compiles each case and expects
// the diagnostic that names its fault.

#include "TextFormat.h"

#include <string>

void misuse(OutputText& out, const std::string& dao, int count) {
#if WRAPGEN_CASE == 0
    out.put<"RMWrapper^ $dao$Wrapper::$decl$ // $count$ of $dao$ %$$\n">(slot<"dao">(dao), slot<"decl">("F()"),
                                                                        slot<"count">(NumberText(count)));
#elif WRAPGEN_CASE == 1  // a named slot without its argument
    out.put<"RMWrapper^ $dao$Wrapper::$decl$\n">(slot<"dao">(dao));
#elif WRAPGEN_CASE == 2  // a named argument without its slot
    out.put<"RMWrapper^ $dao$Wrapper::F()\n">(slot<"dao">(dao), slot<"decl">("F()"));
#elif WRAPGEN_CASE == 3  // one name given twice
    out.put<"$dao$Wrapper\n">(slot<"dao">(dao), slot<"dao">(dao));
#elif WRAPGEN_CASE == 4  // an argument that is no slot
    out.put<"$dao$Wrapper\n">(slot<"dao">(dao), dao);
#elif WRAPGEN_CASE == 5  // a slot not closed
    out.put<"$dao Wrapper\n">(slot<"dao">(dao));
#elif WRAPGEN_CASE == 6  // a named slot given a number
    out.put<"$dao$Wrapper\n">(slot<"dao">(count));
#endif
}
