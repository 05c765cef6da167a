// This Emscripten fetches the wasm with fetch() whenever fetch exists, which node 18+ has but cannot
// use for a file path: hand it the bytes instead.
Module['wasmBinary'] = require('fs').readFileSync(require('path').join(__dirname, 'shatterbox-headless.wasm'));
