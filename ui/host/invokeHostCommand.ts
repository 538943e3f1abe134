import { callHost, callHostForByteArray, callHostForByteArrayWithEncodedArguments } from "./hostTransport";

/** A call's argument object: keys in lower camel case, one per argument. */
export type CommandArguments = Record<string, unknown>;

/** The program's own host commands, their arguments and what they resolve to. */
export interface HostCommands {
  build_pdf: { args: { spec: unknown }; answer: Uint8Array };
  export_epub: { args: CommandArguments; answer: Uint8Array };
  build_zip: { args: { entries: unknown[] }; answer: Uint8Array };
  take_pending_file: { args: Record<string, never>; answer: string | null };
  can_self_update: { args: Record<string, never>; answer: boolean };
}

declare module "./hostTransport" {
  interface HostOperations {
    build_pdf: { args: HostCommands["build_pdf"]["args"]; answer: Uint8Array };
    export_epub: { args: HostCommands["export_epub"]["args"]; answer: Uint8Array };
    build_zip: { args: HostCommands["build_zip"]["args"]; answer: Uint8Array };
    take_pending_file: { args: Record<string, never>; answer: string | null };
    can_self_update: { args: Record<string, never>; answer: boolean };
  }
}

/** The host's book builders, which answer their file as bytes. */
export type HostBuilder = "build_pdf" | "export_epub" | "build_zip";

const BYTE_ANSWERS: ReadonlySet<keyof HostCommands> = new Set<HostBuilder>(["build_pdf", "export_epub", "build_zip"]);

/**
 * Invokes one of the program's host commands with its argument object; a Uint8Array inside it is
 * sent as the JSON array of its bytes. The builders' bytes come back as a Uint8Array. Rejects with the host's error text (a string).
 */
export async function invokeHostCommand<Name extends keyof HostCommands>(
  name: Name,
  args: HostCommands[Name]["args"] = {} as HostCommands[Name]["args"],
): Promise<HostCommands[Name]["answer"]> {
  const call = BYTE_ANSWERS.has(name) ? callHostForByteArray : callHost;
  return (await call(name, args as never)) as HostCommands[Name]["answer"];
}

/**
 * Invokes a book builder with its argument object already encoded (`encodeJsonWithByteArrays`), for instance
 * by a worker; resolves and rejects like `invokeHostCommand`.
 */
export function invokeHostBuilder(name: HostBuilder, encodedArguments: Uint8Array<ArrayBuffer>): Promise<Uint8Array> {
  return callHostForByteArrayWithEncodedArguments(name, encodedArguments);
}
