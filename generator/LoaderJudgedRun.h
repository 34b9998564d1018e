#pragma once

// The tool's route into the generator, for the tables of a model file that the loader accepted:
// the loader gave each of them the naming rules' whole verdict (TableVerdict.h) when it read them,
// and refuses the whole model for one fault, so the generator does not judge their names again.
// This header is not installed and the struct is not exported: a host's tables, whose records the
// generator cannot know to be judged, go through CodeGenerator::generateCSharpCode, which judges
// every table it is given.

#include "CodeGenerator.h"

struct LoaderJudgedRun {
    // generateCSharpCode for a table of a LoadedModel that loadModelFile filled, in the database it
    // loaded the model into; its names are not judged.
    static VantrelSpace::ResultMsg generate(CodeGenerator& generator, VantrelSpace::M_EntityTableDAO* table,
                                            VantrelSpace::M_EntityModelDAO* model, const std::string& outDir,
                                            std::vector<std::string>& fileList);
};
