# The browser build's compiler and linker settings for every program, the tests included.
# The game unwinds to main by an exception (ProgramEnd), and its blocking loops (the ride, the
# waits) give the browser its turn by ASYNCIFY, which keeps them as they are.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1
                 -sEXIT_RUNTIME=1)
# The page's own functions that wait for the browser: the tab lock's answer
# (platform/web/instance.js) and the page's return when it was put away (page_pause.js).
add_link_options(-sASYNCIFY_IMPORTS=qd_take_page_lock,qd_page_wait_change)
# main is started by async_main.js, which sees its end, with the runtime's functions named
# here (the page's run dependencies too). SDL's sound uses two library functions that this
# emscripten does not pull in by itself; a file keeps the "$" of their names away from the
# build tools.
add_link_options(
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/platform/web/async_main.js"
  -sEXPORTED_RUNTIME_METHODS=ccall,allocateUTF8,addRunDependency,removeRunDependency
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/web_library_funcs.json")
