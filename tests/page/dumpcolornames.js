// Writes the npm package color-name's table as "name red green blue" lines.
//   node dumpcolornames.js <folder npm installed it into> <expected version>
const [folder, version] = process.argv.slice(2);
const installed = require(`${folder}/node_modules/color-name/package.json`).version;
if (installed !== version) {
    console.error(`color-name ${installed} found, ${version} wanted`);
    process.exit(1);
}
const table = require(`${folder}/node_modules/color-name`);
for (const [name, [red, green, blue]] of Object.entries(table))
    console.log(`${name} ${red} ${green} ${blue}`);
