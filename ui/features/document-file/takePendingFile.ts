import { invokeHostCommand } from "../../host";

/** The document named on the command line, the first time it is asked for; null afterwards. */
export async function takePendingFile(): Promise<string | null> {
  try {
    const path = await invokeHostCommand("take_pending_file");
    return typeof path === "string" && path !== "" ? path : null;
  } catch (error) {
    console.warn("Não foi possível ler o arquivo de inicialização:", error);
    return null;
  }
}
