// The first edition saves in class folders as schools set them up.
#include <gtest/gtest.h>

#include "drill/screens.h"
#include "tests/drill/school_folder_run.h"

namespace drill {
namespace {

TEST(FirstEditionInSchoolFolders, EverySaveInEveryFolderSetUp) {
  drill_testing::school::run_in_every_folder_set_up(first_edition(), [] { run_program(first_edition()); });
}

}  // namespace
}  // namespace drill
