# The run command's first lesson: for each edition a class folder with the data files of a new
# class, written by the build with the program's own saves, and for the first edition a start
# picture. scripts/run.sh copies from it, only where a file is missing in the class's own folder.
set(FIRST_LESSON_DATA_FILES BEREICHE.DAT SCHUELER.DAT STATISTI.DAT RECHENAR.DAT EINSTELL.DAT SUJAHR.DAT RECHNEN.DAT)

add_executable(make_first_lesson ${PROJECT_SOURCE_DIR}/tools/make_first_lesson.cpp)
target_link_libraries(make_first_lesson PRIVATE zf_second_edition)

set(FIRST_LESSON_OUTPUTS)
foreach(program zahlenflitzer zahlenflitzer2)
  set(folder ${CMAKE_BINARY_DIR}/first-lesson/${program})
  set(files ${FIRST_LESSON_DATA_FILES})
  list(TRANSFORM files PREPEND ${folder}/)
  add_custom_command(
    OUTPUT ${files}
    COMMAND make_first_lesson ${program} ${folder}
    DEPENDS make_first_lesson
    COMMENT "Writing the data files of a new class into ${folder}")
  list(APPEND FIRST_LESSON_OUTPUTS ${files})
endforeach()

# The title is drawn in the screen's own font, which comes with the window.
set(FIRST_LESSON_FOLDER ${CMAKE_BINARY_DIR}/first-lesson/zahlenflitzer)
add_executable(make_start_picture ${PROJECT_SOURCE_DIR}/tools/make_start_picture.cpp)
target_link_libraries(make_start_picture PRIVATE zf_window)
add_custom_command(
  OUTPUT ${FIRST_LESSON_FOLDER}/zf-bild.jpg
  COMMAND ${CMAKE_COMMAND} -E make_directory ${FIRST_LESSON_FOLDER}
  COMMAND make_start_picture ${FIRST_LESSON_FOLDER}/zf-bild.jpg
  DEPENDS make_start_picture
  COMMENT "Drawing the start picture ${FIRST_LESSON_FOLDER}/zf-bild.jpg")

add_custom_target(first_lesson ALL DEPENDS ${FIRST_LESSON_OUTPUTS} ${FIRST_LESSON_FOLDER}/zf-bild.jpg)
