# Fills OUT/<target>/ with seed files: shipped files from CONTENT (the
# hand-written data) and GAME (the built runtime folder), each kept small so
# that a short run still gets past them. Run as cmake -P at build time.
set(kMaxSeedBytes 65536)
set(kMaxSeedsPerPattern 8)

# seed(<target> <globs...>): copies up to kMaxSeedsPerPattern small files of
# each pattern, so every kind of file gets its seeds.
function(seed target)
  set(dir ${OUT}/${target})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  foreach(pattern ${ARGN})
    file(GLOB_RECURSE found LIST_DIRECTORIES false ${pattern})
    list(SORT found)
    set(count 0)
    foreach(f ${found})
      file(SIZE ${f} bytes)
      if(bytes LESS_EQUAL kMaxSeedBytes AND count LESS kMaxSeedsPerPattern)
        string(MD5 name "${f}")
        get_filename_component(ext ${f} LAST_EXT)
        file(COPY_FILE ${f} ${dir}/${name}${ext})
        math(EXPR count "${count} + 1")
      endif()
    endforeach()
  endforeach()
endfunction()

# text(<target> <name> <text>): a seed written out here, for readers whose
# input the game ships no file of.
function(text target name content)
  file(MAKE_DIRECTORY ${OUT}/${target})
  file(WRITE ${OUT}/${target}/${name} "${content}")
endfunction()

seed(ini ${CONTENT}/localconfig.ini ${CONTENT}/data/global/*.ini ${CONTENT}/menu/*.ini)
seed(text_list ${CONTENT}/lang/*.txt ${CONTENT}/music/*.txt)
seed(texture ${GAME}/Textures/*.png ${GAME}/Textures/*.jpg ${GAME}/Textures/*.dds)
seed(glb ${GAME}/Models/*.tvm)
seed(fx ${CONTENT}/shaders/*.fx)
seed(rdi ${CONTENT}/sfx/*.rdi)
seed(parts ${CONTENT}/data/body/* ${CONTENT}/data/engine/* ${CONTENT}/data/gearbox/* ${CONTENT}/data/diff/*
     ${CONTENT}/data/rim/* ${CONTENT}/data/tire/* ${CONTENT}/data/susp/* ${CONTENT}/data/hydros/*)
seed(opponents ${CONTENT}/ai/*.txt)
# save.dat patches: offset (3 bytes, little-endian), length, bytes; CMake
# writes text only, which the fuzzer widens soon enough.
seed(save)
text(save money "x  \"zzzz")
text(save slots "a0b~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~")
seed(input_script)
text(input_script walk "# skip the intro, open the garage\n0 tap 1\n10 move 320 240\n12 click 400 300\n20 key 200 down\n40 key 200 up\n50 button right down\n51 wheel -2\n")
seed(test_settings)
text(test_settings all "1\n16.5\n120\n\n10:/tmp/a.png;20:b.jpg\n4294967295\n\n20\nkivro\n1280\n720\n")
