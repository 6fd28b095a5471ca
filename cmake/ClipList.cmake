# pelmar_clip_files(OUT): the paths of the clips in WAV/, one for each name speech/ClipInventory.h
# lists, so every package ships exactly the clips the program can ask for.
function(pelmar_clip_files out)
    file(READ ${PROJECT_SOURCE_DIR}/speech/ClipInventory.h inventory)
    string(REGEX MATCH "kClipNames = {[^}]*}" inventory "${inventory}")
    string(REGEX MATCHALL "\"[0-9a-z]+\"" clips "${inventory}")
    list(TRANSFORM clips REPLACE "\"" "")
    list(TRANSFORM clips PREPEND ${PROJECT_SOURCE_DIR}/WAV/)
    list(TRANSFORM clips APPEND .wav)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/speech/ClipInventory.h)
    set(${out} ${clips} PARENT_SCOPE)
endfunction()
