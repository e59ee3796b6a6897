// The second edition: the first edition's screens and steps with fewer options, its own texts
// in a few places and other layouts of EINSTELL.DAT and STATISTI.DAT. All of it is this one
// description, which the shared screens in drill/ read.
#pragma once

#include "drill/edition.h"

namespace second_edition {

const drill::Edition& edition();

}  // namespace second_edition
