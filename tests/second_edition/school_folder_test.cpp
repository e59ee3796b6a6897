// The second edition saves in class folders as schools set them up, as the first does.
#include <gtest/gtest.h>

#include "drill/screens.h"
#include "second_edition/edition.h"
#include "tests/drill/school_folder_run.h"

namespace second_edition {
namespace {

TEST(SecondEditionInSchoolFolders, EverySaveInEveryFolderSetUp) {
  drill_testing::school::run_in_every_folder_set_up(edition(), [] { drill::run_program(edition()); });
}

}  // namespace
}  // namespace second_edition
