// Unit tests built for node: getenv sees node's environment (emscripten
// starts programs with a fixed one of its own). Plain ES5: this emcc's
// minifier mangles destructuring.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var env = process.env;
  for (var name in env) ENV[name] = env[name];
});
