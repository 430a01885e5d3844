// SPDX-License-Identifier: Apache-2.0
// Validates glTF files with the glTF validator library (npm gltf-validator)
// and fails on any error or warning:
//
//   node validate_gltf.js VALIDATOR_FOLDER FILE...
//
// VALIDATOR_FOLDER holds node_modules/gltf-validator. A file's buffers are
// read from beside it.
'use strict';
const fs = require('fs');
const path = require('path');

const [folder, ...files] = process.argv.slice(2);
const validator = require(path.resolve(folder, 'node_modules', 'gltf-validator'));

async function validate(file) {
    const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {
        uri: path.basename(file),
        maxIssues: 0,
        externalResourceFunction: (uri) =>
            fs.promises.readFile(path.resolve(path.dirname(file), decodeURIComponent(uri))),
    });
    const issues = report.issues;
    for (const m of issues.messages) {
        const kind = ['error', 'warning', 'info', 'hint'][m.severity];
        console.log(`${file}: ${kind} ${m.code} at ${m.pointer || '-'}: ${m.message}`);
    }
    console.log(`${file}: ${issues.numErrors} errors, ${issues.numWarnings} warnings, ` +
                `${issues.numInfos} infos, ${issues.numHints} hints`);
    return issues.numErrors + issues.numWarnings === 0;
}

(async () => {
    let ok = files.length > 0;
    for (const file of files) ok = (await validate(file)) && ok;
    process.exit(ok ? 0 : 1);
})().catch((error) => {
    console.error(error);
    process.exit(1);
});
