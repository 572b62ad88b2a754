// Reads an HWPX file with an independent reader (kordoc): prints "valid" or each
// structural issue, then the document's text as the reader extracts it.
//   node hwpx_reader.mjs READER_FOLDER FILE.hwpx
import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { pathToFileURL } from "node:url";

const [readerFolder, file] = process.argv.slice(2);
const kordoc = await import(pathToFileURL(resolve(readerFolder, "node_modules/kordoc/dist/index.js")).href);
const bytes = new Uint8Array(readFileSync(file));
const check = await kordoc.validateHwpx(bytes);
if (check.ok) console.log("valid");
for (const issue of check.issues) console.log("issue: " + JSON.stringify(issue));
const parsed = await kordoc.parseHwpx(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
if (!parsed.success) {
  console.log("parse failed: " + parsed.error);
  process.exit(1);
}
console.log(parsed.markdown);
