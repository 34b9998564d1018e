#pragma once

// Model files that the loader refuses, with their messages, and that it accepts. The loader's tests
// read them, and so does the test that the JSON schema of the model file agrees with the loader
// (through model_verdicts), so that both judge the same files.

#include "ModelCasesAccepted.h"
#include "ModelCasesClashing.h"
#include "ModelCasesRefused.h"
