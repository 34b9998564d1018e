#pragma once

// How the line ends of every generated file are stored.
enum class LineEnd { CrLf, Lf };
