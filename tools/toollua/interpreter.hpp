#pragma once

#include <functional>
#include <mutex>
#include <string>

struct lua_State;

// The Lua scripting layer of the test tools: one interpreter per process with
// the standard libraries, a `require` that knows the built-in module
// "KestrelDefinitions", the constant tables, `system` and `Timestamp`, and a
// runner that reports script errors with a stack traceback.
//
// A tool opens the interpreter with its own registration step, runs the
// script named on its command line and closes the interpreter again, all on
// its main thread:
//
//     toollua::openState([&](lua_State* L) { registerMyAPI(L); });
//     toollua::runScriptFile(path);
//     toollua::closeState();
namespace toollua {

// Adds the tool's own Lua API; runs last in openState.
using Registration = std::function<void(lua_State*)>;

// The process's interpreter; null while none is open.
extern lua_State* interpreter;
// Held for the whole load and run of a chunk.
extern std::mutex scriptMutex;

// Creates the interpreter and installs, in this order: the standard
// libraries, pcallErrorHandler as luabind's error handler, luabind, the
// require wrapper with the constant tables, `system`, `Timestamp` and last
// `registration`. A second call without closeState replaces the pointer.
void openState(Registration const& registration);
// Closes the interpreter when one is open.
void closeState();

// Loads the file (the path as given, no search path) or the text as a chunk
// and runs it in the interpreter. True when it ran to its end; otherwise the
// error has been reported on standard output.
bool runScriptFile(std::string const& path);
bool runScriptString(std::string const& text);

// Prints "Error executing LUA script:" and the message on top of the stack
// when that value converts to a string; nothing otherwise.
void reportScriptError(lua_State* L);

// Message handler of the runner: a string (or number) message gets the stack
// traceback from the function that raised it; other values pass unchanged.
int tracebackHandler(lua_State* L);
// luabind's handler for calls from the program into Lua: the same, once a
// Lua function is on the stack; a message that is no string becomes
// "invalid argument passed to error()".
int pcallErrorHandler(lua_State* L);

}  // namespace toollua
