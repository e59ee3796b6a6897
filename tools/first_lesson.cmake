# The run command's first lesson: a class folder with the data files of a new class and a
# start picture, both made by the build. scripts/run.sh copies from it, only where a file is
# missing in the class's own folder.
set(FIRST_LESSON_FOLDER ${CMAKE_BINARY_DIR}/first-lesson/zahlenflitzer)
set(FIRST_LESSON_FILES BEREICHE.DAT SCHUELER.DAT STATISTI.DAT RECHENAR.DAT EINSTELL.DAT SUJAHR.DAT RECHNEN.DAT)
list(TRANSFORM FIRST_LESSON_FILES PREPEND ${FIRST_LESSON_FOLDER}/)

add_executable(make_first_lesson ${PROJECT_SOURCE_DIR}/tools/make_first_lesson.cpp)
target_link_libraries(make_first_lesson PRIVATE zf_drill)
add_custom_command(
  OUTPUT ${FIRST_LESSON_FILES}
  COMMAND make_first_lesson ${FIRST_LESSON_FOLDER}
  DEPENDS make_first_lesson
  COMMENT "Writing the data files of a new class into ${FIRST_LESSON_FOLDER}")

# The title is drawn in the screen's own font, which comes with the window.
add_executable(make_start_picture ${PROJECT_SOURCE_DIR}/tools/make_start_picture.cpp)
target_link_libraries(make_start_picture PRIVATE zf_window)
add_custom_command(
  OUTPUT ${FIRST_LESSON_FOLDER}/zf-bild.jpg
  COMMAND ${CMAKE_COMMAND} -E make_directory ${FIRST_LESSON_FOLDER}
  COMMAND make_start_picture ${FIRST_LESSON_FOLDER}/zf-bild.jpg
  DEPENDS make_start_picture
  COMMENT "Drawing the start picture ${FIRST_LESSON_FOLDER}/zf-bild.jpg")

add_custom_target(first_lesson ALL DEPENDS ${FIRST_LESSON_FILES} ${FIRST_LESSON_FOLDER}/zf-bild.jpg)
