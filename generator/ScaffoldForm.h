#pragma once

// How the C# test scaffold is written.
//   Classic: the scaffold as it has always been written, a starting point that the tester completes
//            (blank values, C++/CLI types, locals declared twice) before it compiles.
//   Compilable: the same sections, values and calls as C# that compiles against the wrappers: typed
//            placeholder values, C# types, calls where Classic declares, each call's locals in a
//            block of their own.
enum class ScaffoldForm { Classic, Compilable };
