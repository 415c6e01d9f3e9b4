// Placed before everything else in game.js, the data loader included: under node, game.data and
// game.wasm are found beside game.js wherever node is started from.
var Module = typeof Module !== 'undefined' ? Module : {};
if (typeof process === 'object' && typeof process.versions === 'object' && typeof process.versions.node === 'string') {
  Module.locateFile = function (name) { return require('path').join(__dirname, name); };
}
