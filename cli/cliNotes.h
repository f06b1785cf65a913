#pragma once
// The user's notes on blocks, as the window keeps them: the "Annot" folder
// of the program's data folder (the programs' own folder when it can be
// written, else the user's data folder), or the folder --notes names.
#include <string>

class TCliArgs;

std::string NotesFolder(const TCliArgs &args);
